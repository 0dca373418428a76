#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/task_codes.h"
#include "ecusim/engine_model.h"
#include "link/frames.h"
#include "support/sim_fixture.h"

// The calibration screen on the simulated car: the ECU on COM1 with an engine
// that idles warm, the screen opened through "OTOMATIK AYAR".
class CalibrationStream : public SimFixture {
 protected:
  explicit CalibrationStream(ecusim::EngineSettings engine = quietCar()) {
    openEcuPort(1);
    for (int n = 0; n < LanguageState::kMessageCount; ++n)
      tool.lang.MessageTable[n] = "M" + std::to_string(n);
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "M" + std::to_string(LanguageState::kMessageCount + n);
    ecu.engine.emplace(engine);
    tool.link.calibrationCycle = [this] {
      tool.calibrationCycle.calcul();
      ++framesSeen;
    };
    f.Command9.setVisible(true);
  }

  // A car without noise whose fuel trim settles at once.
  static ecusim::EngineSettings quietCar() {
    ecusim::EngineSettings s;
    s.noise = 0;
    s.trimSeconds = 0;
    return s;
  }

  // Opens the screen and lets the engine reach its idle before the first sample.
  void open() {
    loop.run([&] { f.Command9.click(); });
    waitFrames(30);
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // Runs until `n` more frames have passed the calibration cycle.
  void waitFrames(int n) {
    const int until = framesSeen + n;
    loop.run([&] { loop.waitWhile([&] { return framesSeen < until; }); });
  }
  // Runs frame by frame until `done` holds; false when it did not within `limit` frames.
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      waitFrames(1);
    }
    return done();
  }
  // Frames the tool sent since the last call, keep-alives left out.
  std::vector<frames::Frame> commandsSent() {
    loop.runForMs(20);  // value frames leave 10 ms after their frame
    const Bytes bytes = toEcu();
    port.clearTrace();
    std::vector<frames::Frame> sent;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
      const frames::Frame fr{bytes[i], bytes[i + 1], bytes[i + 2]};
      if (fr != frames::kKeepAlive) sent.push_back(fr);
    }
    return sent;
  }
  float& task() { return tool.shared.TaskCode; }
  std::uint8_t next() const { return tool.shared.NextTaskCode; }
  bool halfDone(std::uint8_t nextTask) const {
    return tool.shared.TaskCode == task::kNone && tool.shared.NextTaskCode == nextTask &&
           !f.Command61.enabled();
  }

  form::Form1& f = tool.forms.form1;
  CalibrationState& s = tool.calibrationState;
  CalibrationValues& v = tool.calibrationValues;
  int framesSeen = 0;
};
