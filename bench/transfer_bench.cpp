// Virtual time of a full ECU read and write against the simulated ECU,
// beside the least time the fixed waits of each allow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "ecusim/ecu_simulator.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"

namespace {

// Two 500 ms pauses for each block read.
constexpr double kReadMinimumMs = 2 * (2 * 500);
// 250 + 800 + 250 + 800 + 400 ms around the writes, then both reads.
constexpr double kWriteMinimumMs = 250 + 800 + 250 + 800 + 400 + kReadMinimumMs;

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

double readMs() {
  Rig rig;
  return rig.runMs([&] { rig.tool.transfers.ecuoku(); });
}

double writeMs() {
  Rig rig;
  std::copy(rig.ecu.config.begin(), rig.ecu.config.end(), rig.tool.configState.ConfigBlock.begin());
  std::copy(rig.ecu.table.begin(), rig.ecu.table.end(), rig.tool.shared.DataTable.begin());
  return rig.runMs([&] { rig.tool.transfers.ecuyaz(restore::Reason::Save); });
}

void BM_EcuRead(benchmark::State& state) {
  for (auto _ : state) state.counters["virtual_ms"] = readMs();
  state.counters["fixed_wait_min_ms"] = kReadMinimumMs;
}
BENCHMARK(BM_EcuRead)->Unit(benchmark::kMillisecond);

void BM_EcuWrite(benchmark::State& state) {
  for (auto _ : state) state.counters["virtual_ms"] = writeMs();
  state.counters["fixed_wait_min_ms"] = kWriteMinimumMs;
}
BENCHMARK(BM_EcuWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("ecuoku: %.1f ms of virtual time; its fixed waits need at least %.0f ms\n", readMs(),
              kReadMinimumMs);
  std::printf("ecuyaz: %.1f ms of virtual time; its fixed waits need at least %.0f ms\n", writeMs(),
              kWriteMinimumMs);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
