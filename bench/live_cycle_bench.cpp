// Cost of one live frame through the receive handler and the whole live
// cycle (values, lamps, tasks, four graphs drawn into the form model),
// beside the time the frame occupies the line.
#include "live_bench_setup.h"

namespace {

void BM_LiveCycleHeadless(benchmark::State& state) {
  livebench::Rig rig;
  livebench::timeFrames(state, rig, {});
}

}  // namespace

BENCHMARK(BM_LiveCycleHeadless)
    ->Iterations(livebench::kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  livebench::printHeader(
      "48 byte events on the simulated line, the receive handler, the "
      "live cycle and the graphs; target below 50 us");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
