// The road fit proven on the simulated cars: for every car and both stored
// starts, the automatic calibration, one road cycle on petrol and one on gas
// recorded through the road page, the fit from the maps, taken on the page.
// The petrol-time error of each MAP band from 300 to 950 mbar is measured
// against the car's truth before and after the fit.
#include <cmath>
#include <cstdio>

#include "calibration/data_table.h"
#include "calibration_rig.h"
#include "ecusim/cars.h"
#include "support/road_fit_drive.h"

namespace {

// The gain and offset written into the ECU's gas words before the calibration starts, so the
// result is checked from more than one starting point.
struct Start {
  double gain;
  double offsetMs;
};
// Two starts per car: one away from neutral (gain 1.2, offset -0.5 ms) and one at gain 1.0, offset
// 0.
constexpr Start kStarts[] = {{1.2, -0.5}, {1.0, 0.0}};

struct CaseResult {
  long frames = 0;
  // Copied out before the road fit changes the tool's values, so both pairs survive for scoring.
  double gain = 0, offset = 0;        // after the automatic calibration
  double fitGain = 0, fitOffset = 0;  // after the road fit
  double errorBefore = 0, errorAfter = 0;
};

// The order is fixed: the automatic calibration, leaving its screen, one second of settling, then
// the road maps and the fit taken on the page.
CaseResult runCase(const ecusim::Car& car, const Start& start) {
  ecusim::EngineSettings engine;
  ecusim::applyCar(engine, car);
  // The hook runs after the engine is set up and before the port is attached, so the ECU already
  // holds the start when the tool first connects.
  livebench::CalibrationRig rig(engine, [&](ecusim::EcuSimulator& ecu) {
    // Both words of each pair get the same value.
    for (int word : {data_table::GasGain, data_table::GasGain2})
      ecu.table[word] = static_cast<std::uint16_t>(data_table::gainWord(start.gain));
    for (int word : {data_table::GasOffset, data_table::GasOffset2})
      ecu.table[word] = static_cast<std::uint16_t>(data_table::signedWord(start.offsetMs, 2000));
  });
  CaseResult r;
  r.frames = rig.automaticCalibration();
  const roadfit::RoadRig hands{rig.loop, rig.tool, rig.ecu};
  roadfit::click(hands, rig.tool.forms.form1.Command29);  // leave the calibration screen
  rig.loop.runForMs(1000);
  // `v` is a reference to the tool's live values, so reading it again after `takeFitAndLeave`
  // yields the fit's result.
  const CalibrationValues& v = rig.tool.calibrationValues;
  r.gain = v.GasGain;
  r.offset = v.GasOffset;
  roadfit::recordRoadMaps(hands);
  roadfit::takeFitAndLeave(hands);
  r.fitGain = v.GasGain;
  r.fitOffset = v.GasOffset;
  const auto petrol = roadfit::recordedPetrolMap(rig.files.systemFilesDir);
  // Both errors are taken on the same recorded petrol map and truth; only the gain and offset pair
  // differs.
  r.errorBefore = roadfit::largestBandErrorPct(petrol, car.truth, r.gain, r.offset);
  r.errorAfter = roadfit::largestBandErrorPct(petrol, car.truth, r.fitGain, r.fitOffset);
  return r;
}

void BM_RoadFit(benchmark::State& state) {
  // Each counter keeps the worst case over every car and start, not an average.
  double maxErr = 0, maxBefore = 0, gainErr = 0, offsetErr = 0, framesRatio = 0;
  for (auto _ : state) {
    const double cpuStart = livebench::threadCpuSeconds();
    for (const ecusim::Car& car : ecusim::cars())
      for (const Start& start : kStarts) {
        const CaseResult r = runCase(car, start);
        const double ratio = static_cast<double>(r.frames) / livebench::kMinimumCalibrationFrames;
        std::printf(
            "%-9s M* %.2f Q* %+.2f from %.1f/%+.1f: automatic M %.3f Q %+.3f (frames %.2f x), "
            "worst band %5.2f %%; fit M %.3f Q %+.3f, worst band %4.2f %%\n",
            car.name, car.truth.gain, car.truth.offsetMs, start.gain, start.offsetMs, r.gain,
            r.offset, ratio, r.errorBefore, r.fitGain, r.fitOffset, r.errorAfter);
        maxErr = std::max(maxErr, r.errorAfter);
        maxBefore = std::max(maxBefore, r.errorBefore);
        // A relative distance in percent: a fit gain of 1.02 against a truth of 1.00 gives 2; the
        // offset error stays absolute, in ms.
        gainErr = std::max(gainErr, std::abs(r.fitGain / car.truth.gain - 1) * 100);
        offsetErr = std::max(offsetErr, std::abs(r.fitOffset - car.truth.offsetMs));
        framesRatio = std::max(framesRatio, ratio);
      }
    state.SetIterationTime(livebench::threadCpuSeconds() - cpuStart);
  }
  state.counters["max_err_pct"] = maxErr;
  state.counters["max_err_before_pct"] = maxBefore;
  state.counters["gain_err_pct"] = gainErr;
  state.counters["offset_err_ms"] = offsetErr;
  state.counters["frames_ratio_max"] = framesRatio;
}

}  // namespace

// The whole sweep is one iteration; the manual time carries its thread CPU time.
BENCHMARK(BM_RoadFit)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf(
      "max_err_pct: largest petrol-time error of any MAP band from 300 to 950 mbar over all "
      "cars and starts after the road fit (goal at most 1.0); max_err_before_pct: the same "
      "after the automatic calibration alone; gain_err_pct, offset_err_ms: largest distance "
      "of the fit from the truth; frames_ratio_max: the automatic calibration's frames over "
      "its phases' minimum, worst case\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
