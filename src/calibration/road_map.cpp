/*
 * Places road-calibration points on the main and zoom plots, filters frames by rpm window, and
 * steps a road run's gain and offset. startRoadRun seeds a run from the stored values. gainStep
 * and offsetStep return a changed copy, or nothing at the limits. storeRoadRun writes the run back
 * to its bank.
 */
#include "calibration/road_map.h"

#include <cmath>

#include "calibration/limits.h"
#include "calibration/pivot.h"
#include "calibration/safe_arithmetic.h"
#include "common/numeric.h"

namespace calibration {

namespace {

bool inManualRange(const RoadRun& run) {
  return within(run.MapGain, kMinGain, kMaxGain) &&
         within(run.MapOffset, -kMaxManualOffset, kMaxManualOffset);
}

}  // namespace

PlotPoint mainPlotPoint(double mapMbar, double petrolTimeMs) {
  const double m = numeric::round(mapMbar);
  // Example: 500 mbar and 5 ms give column trunc(400 / 2) = 200 and row 404 - 100 = 304, so longer
  // times sit higher on the plot.
  return {std::trunc((m - kMainPlotMinMap) / 2), 404 - 20 * petrolTimeMs};
}

PlotPoint zoomPlotPoint(double mapMbar, double petrolTimeMs) {
  const double m = numeric::round(mapMbar);
  // The zoom plot uses 0.8 px per mbar and 40 px per ms: 350 mbar and 2 ms give column 200 and row
  // 135.
  return {numeric::round(0.8 * (m - kMainPlotMinMap)), 215 - 40 * petrolTimeMs};
}

RpmWindow rpmWindowOf(int item) {
  return item == 1 ? RpmWindow{2500, 3500} : RpmWindow{0, 6000};
}

bool inWindow(const RpmWindow& window, double rpm) {
  return rpm >= window.MapRpmMin && rpm <= window.MapRpmMax;
}

RoadRun startRoadRun(const CalibrationValues& v, int bank) {
  RoadRun run;
  run.bank = bank == 2 ? 2 : 1;
  const bool second = run.bank == 2;
  run.RecordedGain = run.MapGain = second ? v.GasGain2 : v.GasGain;
  run.RecordedOffset = run.MapOffset = second ? v.GasOffset2 : v.GasOffset;
  run.MapIdleTime = second ? v.IdlePetrolTime2 : v.IdlePetrolTime;
  // This idle gas time is the pivot that gainStep holds fixed.
  run.MapIdleGasTime = gasSideTime(run.MapIdleTime, run.MapOffset, run.MapGain);
  return run;
}

std::optional<RoadRun> gainStep(const RoadRun& run, bool up) {
  RoadRun next = run;
  next.MapGain += up ? kRoadGainStep : -kRoadGainStep;
  next.gainSteps += up ? 1 : -1;
  // The gain is checked before pivotOffset divides by it. A refused step drops the copy, so the
  // counter change made above is lost too.
  if (!within(next.MapGain, kMinGain, kMaxGain)) return std::nullopt;
  // Example: idle 3 ms, idle gas time 2 ms, gain stepped from 1.00 to 1.01 moves the offset from
  // 1.000 to about 1.020 ms.
  next.MapOffset = pivotOffset(next.MapIdleTime, next.MapIdleGasTime, next.MapGain);
  if (!inManualRange(next)) return std::nullopt;
  return next;
}

std::optional<RoadRun> offsetStep(const RoadRun& run, bool leaner) {
  RoadRun next = run;
  next.MapOffset += leaner ? -kRoadOffsetStep : kRoadOffsetStep;
  next.offsetSteps += leaner ? 1 : -1;
  if (!inManualRange(next)) return std::nullopt;
  // An offset step moves the pivot itself, so the idle gas time is recomputed from the new offset.
  next.MapIdleGasTime = gasSideTime(next.MapIdleTime, next.MapOffset, next.MapGain);
  return next;
}

std::optional<double> replottedPetrolTime(const RoadRun& run, double petrolTimeMs) {
  // The point is taken to the gas side with the recorded gain and offset, then brought back with
  // the present ones.
  const auto gasTime =
      quotient(gasSideTime(petrolTimeMs, run.RecordedOffset, run.RecordedGain), run.MapGain);
  if (!gasTime) return std::nullopt;
  return run.MapOffset + *gasTime;
}

CalibrationValues storeRoadRun(CalibrationValues v, const RoadRun& run) {
  // Bank 2 stores only its own three values; bank 1 also sets RefGain and RefOffset.
  if (run.bank == 2) {
    v.GasGain2 = run.MapGain;
    v.GasOffset2 = run.MapOffset;
    v.IdlePetrolTime2 = run.MapIdleTime;
    return v;
  }
  v.GasGain = run.MapGain;
  v.GasOffset = run.MapOffset;
  v.IdlePetrolTime = run.MapIdleTime;
  v.RefGain = run.MapGain;
  v.RefOffset = run.MapOffset;
  return v;
}

}  // namespace calibration
