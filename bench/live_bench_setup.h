#pragma once

// One live frame at a time through the receive handler and the whole live
// cycle, with four graphs running, timed per frame in thread CPU time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "root/tool.h"
#include "ecusim/ecu_simulator.h"
#include "link/frames.h"
#include "platform/core/file_locations.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"

namespace livebench {

inline constexpr int kFrames = 10'000;

// CPU time of the calling thread, in seconds: waits and other processes do
// not count.
inline double threadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Folders for the rig with the support files the build ships beside the
// benchmark, as the tool has them beside its binary.
inline platform::FileLocations shippedFileLocations() {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("ecutool-bench-" + std::to_string(::getpid()));
  platform::FileLocations files{
      base / "system", base / "user", base / "scratch",
      fs::read_symlink("/proc/self/exe").parent_path() / "data" / "system"};
  const std::string error = platform::prepareFileLocations(files, files.shippedFilesDir);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return files;
}

struct Rig {
  Rig() {
    tool.language.loadAtStartup();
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
  platform::FileLocations files = shippedFileLocations();
  Tool tool{{loop, port, dialogs, files}};
  ~Rig() { std::filesystem::remove_all(files.systemFilesDir.parent_path()); }
};

// Runs kFrames frame periods, each timed on its own (`after` runs inside the
// timing, e.g. to let a toolkit paint), and reports the median in µs.
inline void timeFrames(benchmark::State& state, Rig& rig, const std::function<void()>& after) {
  std::vector<double> us;
  us.reserve(kFrames);
  for (auto _ : state) {
    const double start = threadCpuSeconds();
    rig.loop.runFor(rig.ecu.framePeriod);
    if (after) after();
    const double took = threadCpuSeconds() - start;
    state.SetIterationTime(took);
    us.push_back(took * 1e6);
  }
  std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["line_time_us"] = 48.0 * platform::kByteTime / 1000.0;
}

inline void printHeader(const char* what) {
  std::printf("Line time of one live frame (48 bytes at 9600 baud): %.1f ms\n",
              48.0 * platform::kByteTime / platform::kMillisecond);
  std::printf("median_us below = thread CPU time of one live frame (%d frames): %s\n", kFrames,
              what);
}

}  // namespace livebench
