// A complete automatic calibration, both halves, on a noise-free simulated
// car: the frames it uses beside the least its phases allow, and the thread
// CPU time of one calibration frame through the receive handler, the
// calibration cycle and the screen.
#include "calibration_rig.h"

namespace {

using livebench::CalibrationRig;
using livebench::kMinimumCalibrationFrames;

ecusim::EngineSettings quietCar() {
  ecusim::EngineSettings engine;
  engine.noise = 0;
  engine.trimSeconds = 0;
  return engine;
}

void BM_AutomaticCalibration(benchmark::State& state) {
  long used = 0;
  double cpu = 0;
  for (auto _ : state) {
    CalibrationRig rig(quietCar());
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
  state.counters["frames_min"] = kMinimumCalibrationFrames;
  state.counters["frames_ratio"] = static_cast<double>(used) / kMinimumCalibrationFrames;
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
