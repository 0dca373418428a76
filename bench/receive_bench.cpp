// Cost of taking live frames through the receive handler, measured on the
// simulated loop and line, beside the time a frame occupies the line.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "ecusim/ecu_simulator.h"
#include "link/frames.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"

namespace {

void BM_LiveFramesThroughReceiveHandler(benchmark::State& state) {
  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  ecusim::EcuSimulator ecu;
  ecu.keepAliveTimeout = 1LL << 60;  // keep streaming without keep-alives
  Tool tool{{loop, port, dialogs, {}}};
  port.attach(1, ecu);
  port.setPortNumber(1);
  if (!port.open()) state.SkipWithError("cannot open the simulated port");
  long frames = 0;
  tool.link.liveCycle = [&] { ++frames; };
  tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  for (auto _ : state) loop.runFor(ecu.framePeriod);
  // One iteration is one frame period, so this should read 1.
  state.counters["frames_per_iteration"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_LiveFramesThroughReceiveHandler)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Line time of one live frame (48 bytes at 9600 baud): %.1f ms\n",
              48.0 * platform::kByteTime / platform::kMillisecond);
  std::printf(
      "CPU time per iteration below = cost of one live frame: 48 byte events on the\n"
      "simulated line, the receive handler and the stored fields.\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
