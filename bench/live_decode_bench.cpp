// Cost of decoding one live frame into the reading every view takes (the
// frame's values, the correction's mean), in thread CPU time. The frames
// come from the simulator's encoder with values that change every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "ecusim/live_values.h"
#include "live/live_reading.h"

namespace {

std::vector<LiveFrame> frames() {
  std::vector<LiveFrame> out(256);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ecusim::LiveValues v;
    v.modeFlags = i % 2 ? 0x00 : 0x20;
    v.rpmPeriod = static_cast<std::uint16_t>(1500 + 20 * i);
    v.gasTime1 = static_cast<std::uint16_t>(6000 + 10 * i);
    v.gasPressureRaw = static_cast<std::uint16_t>(2000 + 3 * i);
    const auto body = ecusim::encodeLiveBody(v);
    std::copy(body.begin(), body.end(), out[i].raw.begin() + 1);
  }
  return out;
}

void BM_DecodeLiveFrame(benchmark::State& state) {
  const std::vector<LiveFrame> input = frames();
  const live::LiveContext context{
      .speedSignalWired = true, .rpmScale = 1.0, .petrolWord = "BENZIN", .gasWord = "GAZ"};
  LiveState history;
  std::size_t i = 0;
  for (auto _ : state) {
    live::LiveReading r = live::decodeLive(input[i++ % input.size()], context);
    live::carryOver(r, history);
    benchmark::DoNotOptimize(r);
  }
  state.counters["frames_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DecodeLiveFrame)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
