// A whole program update against the simulated ECU: its virtual duration
// from A3 A3 A3 to the end, beside the least the protocol allows (the fixed
// pacing plus the read-back's bytes at 9600 baud), and the thread CPU time
// spent on it (tool and simulated ECU share the thread).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "ecusim/ecu_simulator.h"
#include "lang/messages.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"

namespace {

namespace fs = std::filesystem;

// 2 s, 50 blocks 650 ms apart, 1 s; 3F 3F 3F and the 24003 bytes back at
// 10 bits per byte; 2 s before the commit and 200 ms after it; then a
// stream request answered by a live frame, which shows the program runs.
constexpr double kByteMs = 10.0 / 9.6;
constexpr double kMinimumMs =
    2000 + 50 * 650 + 1000 + (3 + 24003) * kByteMs + 2000 + 200 + (3 + 3 + 48) * kByteMs;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Rig {
  Rig() {
    for (const auto& d : {dir / "system" / "TIP4", dir / "user", dir / "scratch"})
      fs::create_directories(d);
    std::ofstream out(program);
    for (int n = 0; n < 24540; ++n) out << (n * 7) % 256 << "\r\n";
    port.attach(1, ecu);
    port.setPortNumber(1);
    port.open();
    tool.app.PortFound = 1;
    tool.lang.ToolMessages[msg::kUpdateLoading - LanguageState::kMessageCount] = "loading";
    tool.forms.form2.addObserver([this](form::Control& c, form::Property p) {
      if (&c == &tool.forms.form2.Label1 && p == form::Property::Text &&
          c.text().starts_with("loading") && sendStartMs == 0)
        sendStartMs = loop.nowMs();
    });
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  fs::path dir = fs::temp_directory_path() / "ecutool-update-bench";
  fs::path program = dir / "system" / "TIP4" / "bench.vk3m";
  ecusim::EcuSimulator ecu;
  Tool tool{{loop, port, dialogs, {dir / "system", dir / "user", dir / "scratch", {}}}};
  double sendStartMs = 0;
};

void BM_ProgramUpdate(benchmark::State& state) {
  double virtualMs = 0, cpuSeconds = 0;
  for (auto _ : state) {
    Rig rig;
    rig.dialogs.fileAnswers.push_back(rig.program.string());
    const double cpu0 = threadCpuSeconds();
    rig.loop.run([&] { rig.tool.forms.form1.Command20.click(); });
    cpuSeconds = threadCpuSeconds() - cpu0;
    virtualMs = rig.loop.nowMs() - rig.sendStartMs;
    if (!rig.ecu.program().installed()) state.SkipWithError("the update did not complete");
  }
  state.counters["virtual_ms_from_A3"] = virtualMs;
  state.counters["protocol_min_ms"] = kMinimumMs;
  state.counters["thread_cpu_ms"] = cpuSeconds * 1000;
}
BENCHMARK(BM_ProgramUpdate)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
