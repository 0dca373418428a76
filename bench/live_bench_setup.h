#pragma once

// One live frame at a time through the receive handler and the whole live
// cycle, with four graphs running, timed per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "root/tool.h"
#include "ecusim/ecu_simulator.h"
#include "link/frames.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"

namespace livebench {

inline constexpr int kFrames = 10'000;

struct Rig {
  Rig() {
    ecusim::EngineSettings engine;
    engine.startWarm = true;
    ecu.engine.emplace(engine);
    port.attach(1, ecu);
    port.setPortNumber(1);
    port.open();
    tool.configState.ConfigBlock[80] = 4;
    tool.forms.form1.Frame12.setVisible(true);
    for (int box : {0, 3, 4, 10}) tool.liveGraphs.toggle(box);
    tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    loop.runFor(2 * ecu.framePeriod);
  }
  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  ecusim::EcuSimulator ecu;
  Tool tool{{loop, port, dialogs, {}}};
};

// Runs kFrames frame periods, each timed on its own (`after` runs inside the
// timing, e.g. to let a toolkit paint), and reports the median in µs.
inline void timeFrames(benchmark::State& state, Rig& rig, const std::function<void()>& after) {
  std::vector<double> us;
  us.reserve(kFrames);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rig.loop.runFor(rig.ecu.framePeriod);
    if (after) after();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    us.push_back(took.count() * 1e6);
  }
  std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["line_time_us"] = 48.0 * platform::kByteTime / 1000.0;
}

inline void printHeader(const char* what) {
  std::printf("Line time of one live frame (48 bytes at 9600 baud): %.1f ms\n",
              48.0 * platform::kByteTime / platform::kMillisecond);
  std::printf("median_us below = CPU time of one live frame (%d frames): %s\n", kFrames, what);
}

}  // namespace livebench
