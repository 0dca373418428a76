// Virtual time of a full ECU read and write against the simulated ECU,
// beside the least time the exchange itself allows (its floor): the fixed
// waits, the line time of every byte that must cross before the next step,
// and for a write the read that keeps the restore point first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "ecusim/ecu_simulator.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"

namespace {

constexpr double kByteMs = static_cast<double>(platform::kByteTime) / platform::kMillisecond;
// One copy of a block: the request out, its echo and the reply back, then
// the 500 ms pause; two copies of each block.
constexpr double copyMs(int replyBytes) {
  return (3 + 3 + replyBytes) * kByteMs + 500;
}
constexpr double kReadFloorMs = 2 * copyMs(1 + 84) + 2 * copyMs(1 + 81);
// The read that keeps the restore point, the waits around the writes (the
// blocks cross the line while the waits run), then the verifying read.
constexpr double kWriteFloorMs = kReadFloorMs + (250 + 800 + 250 + 800 + 400) + kReadFloorMs;

struct Rig {
  Rig() {
    port.attach(1, ecu);
    port.setPortNumber(1);
    port.open();
  }
  double runMs(const std::function<void()>& fn) {
    const double start = loop.nowMs();
    loop.run(fn);
    return loop.nowMs() - start;
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ecutool-bench";
  ecusim::EcuSimulator ecu;
  Tool tool{{loop, port, dialogs, {dir / "system", dir / "user", dir / "scratch", {}}}};
};

// A transfer that failed measured something else than the transfer.
void expectDone(TransferOutcome outcome) {
  if (outcome != TransferOutcome::Done) throw std::runtime_error("the transfer did not complete");
}

double readMs() {
  Rig rig;
  return rig.runMs([&] { expectDone(rig.tool.transfers.ecuoku()); });
}

double writeMs() {
  Rig rig;
  std::copy(rig.ecu.config.begin(), rig.ecu.config.end(), rig.tool.configState.ConfigBlock.begin());
  std::copy(rig.ecu.table.begin(), rig.ecu.table.end(), rig.tool.shared.DataTable.begin());
  return rig.runMs([&] { expectDone(rig.tool.transfers.ecuyaz(restore::Reason::Save)); });
}

void report(benchmark::State& state, double virtualMs, double floorMs) {
  state.counters["virtual_ms"] = virtualMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio_to_floor"] = virtualMs / floorMs;
}

void BM_EcuRead(benchmark::State& state) {
  double ms = 0;
  for (auto _ : state) ms = readMs();
  report(state, ms, kReadFloorMs);
}
BENCHMARK(BM_EcuRead)->Unit(benchmark::kMillisecond);

void BM_EcuWrite(benchmark::State& state) {
  double ms = 0;
  for (auto _ : state) ms = writeMs();
  report(state, ms, kWriteFloorMs);
}
BENCHMARK(BM_EcuWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("ecuoku: %.1f ms of virtual time; its floor is %.1f ms\n", readMs(), kReadFloorMs);
  std::printf("ecuyaz: %.1f ms of virtual time; its floor is %.1f ms\n", writeMs(), kWriteFloorMs);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
