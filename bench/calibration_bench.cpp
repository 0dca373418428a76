// A complete automatic calibration, both halves, on a noise-free simulated
// car: the frames it uses beside the least its phases allow, and the thread
// CPU time of one calibration frame through the receive handler, the
// calibration cycle and the screen.
#include "live_bench_setup.h"

#include "common/task_codes.h"

namespace {

// Per half: 100 petrol frames, 36 of preparation, three passes of 40 and the
// frames that switch cylinders between them (3 + 3 + 3 unloaded, 3 + 3 + 2 loaded),
// each switch ending with a frame of its own after the last command.
constexpr int kMinimumFrames = 529;

struct CalibrationRig {
  CalibrationRig() {
    tool.language.loadAtStartup();
    ecusim::EngineSettings engine;
    engine.noise = 0;
    engine.trimSeconds = 0;
    ecu.engine.emplace(engine);
    port.attach(1, ecu);
    port.setPortNumber(1);
    port.open();
    tool.link.calibrationCycle = [this] {
      tool.calibrationCycle.calcul();
      ++frames;
    };
    form::Form1& f = tool.forms.form1;
    loop.run([&] { f.Command9.click(); });
    runFrames(30);
  }
  void runFrames(int n) {
    const long until = frames + n;
    loop.run([&] { loop.waitWhile([&] { return frames < until; }); });
  }
  // Frames from "BAŞLA" until the half is over.
  long half(const std::function<bool()>& over) {
    const long from = frames;
    loop.run([&] { tool.forms.form1.Command60.click(); });
    while (!over()) runFrames(1);
    return frames - from;
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  ecusim::EcuSimulator ecu;
  platform::FileLocations files = livebench::shippedFileLocations();
  Tool tool{{loop, port, dialogs, files}};
  long frames = 0;
  ~CalibrationRig() { std::filesystem::remove_all(files.systemFilesDir.parent_path()); }
};

void BM_AutomaticCalibration(benchmark::State& state) {
  long used = 0;
  double cpu = 0;
  for (auto _ : state) {
    CalibrationRig rig;
    const SharedState& shared = rig.tool.shared;
    const double start = livebench::threadCpuSeconds();
    used = rig.half([&] {
      return shared.TaskCode == task::kNone && shared.NextTaskCode == 2 &&
             !rig.tool.forms.form1.Command61.enabled();
    });
    cpu = livebench::threadCpuSeconds() - start;
    rig.ecu.engine->settings.loadSwitch = true;
    rig.runFrames(20);
    const double loadedStart = livebench::threadCpuSeconds();
    const form::Form1& f = rig.tool.forms.form1;
    used += rig.half([&] {
      return shared.TaskCode == task::kNone && !f.Command60.enabled() && !f.Command61.enabled();
    });
    cpu += livebench::threadCpuSeconds() - loadedStart;
    state.SetIterationTime(cpu);
  }
  state.counters["frames"] = static_cast<double>(used);
  state.counters["frames_min"] = kMinimumFrames;
  state.counters["frames_ratio"] = static_cast<double>(used) / kMinimumFrames;
  state.counters["us_per_frame"] = cpu * 1e6 / static_cast<double>(used);
}

}  // namespace

BENCHMARK(BM_AutomaticCalibration)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf(
      "frames: calibration frames from the first BAŞLA to the end, both halves; "
      "goal at most 1.2 x frames_min. us_per_frame: thread CPU per frame through the "
      "line, the receive handler, the calibration cycle and the screen (with the "
      "simulated ECU); goal below 50 us\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
