#pragma once

#include <string>
#include <vector>

#include "link/frames.h"
#include "support/sim_fixture.h"

// The live stream from the simulated ECU on COM1 through the whole live cycle.
class LiveStream : public SimFixture {
 protected:
  LiveStream() {
    openEcuPort(1);
    for (int n = 0; n < LanguageState::kMessageCount; ++n)
      tool.lang.MessageTable[n] = "M" + std::to_string(n);
    tool.configState.ConfigBlock[80] = 4;
    tool.link.liveCycle = [this] {
      tool.liveCycle.calcul();
      ++framesSeen;
    };
  }
  void startStream() {
    tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    waitFrames(1);
  }
  // Runs until `n` more frames have passed the live cycle.
  void waitFrames(int n) {
    const int until = framesSeen + n;
    loop.run([&] { loop.waitWhile([&] { return framesSeen < until; }); });
  }
  // Frames the tool sent since the last call, keep-alives left out.
  std::vector<frames::Frame> commandsSent() {
    loop.runForMs(5);  // the last frame's bytes reach the line
    const Bytes bytes = toEcu();
    port.clearTrace();
    std::vector<frames::Frame> sent;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
      const frames::Frame f{bytes[i], bytes[i + 1], bytes[i + 2]};
      if (f != frames::kKeepAlive) sent.push_back(f);
    }
    return sent;
  }
  float& task() { return tool.shared.TaskCode; }

  int framesSeen = 0;
};
