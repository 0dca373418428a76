#pragma once

// The tool on the simulated car with the calibration screen's stream
// counted frame by frame, for the calibration benchmarks.
#include <functional>

#include "common/task_codes.h"
#include "live_bench_setup.h"

namespace livebench {

// Per half: 100 petrol frames, 36 of preparation, three passes of 40 and the
// frames that switch cylinders between them (3 + 3 + 3 unloaded, 3 + 3 + 2 loaded),
// each switch ending with a frame of its own after the last command.
inline constexpr int kMinimumCalibrationFrames = 529;

struct CalibrationRig {
  explicit CalibrationRig(const ecusim::EngineSettings& engine,
                          const std::function<void(ecusim::EcuSimulator&)>& before = {}) {
    tool.language.loadAtStartup();
    ecu.engine.emplace(engine);
    if (before) before(ecu);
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
  // Both halves, the load switched on between them; the frames they took.
  long automaticCalibration() {
    const SharedState& shared = tool.shared;
    const form::Form1& f = tool.forms.form1;
    long used = half([&] {
      return shared.TaskCode == task::kNone && shared.NextTaskCode == 2 && !f.Command61.enabled();
    });
    ecu.engine->settings.loadSwitch = true;
    runFrames(20);
    used += half([&] {
      return shared.TaskCode == task::kNone && !f.Command60.enabled() && !f.Command61.enabled();
    });
    ecu.engine->settings.loadSwitch = false;
    return used;
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  ecusim::EcuSimulator ecu;
  platform::FileLocations files = shippedFileLocations();
  Tool tool{{loop, port, dialogs, files}};
  long frames = 0;
  ~CalibrationRig() { std::filesystem::remove_all(files.systemFilesDir.parent_path()); }
};

}  // namespace livebench
