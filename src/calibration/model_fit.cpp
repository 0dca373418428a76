/*
 * Fits the ECU's MAP model to petrol-time samples and settles gains and offsets after the
 * automatic calibration's halves. denen fits slopes and intercepts from an unloaded and a loaded
 * point, while denen3 refits only the intercepts and keeps the present slopes. Both return the
 * present model with a reason when a check fails or a value would not fit its data-table word.
 */
#include "calibration/model_fit.h"

#include "calibration/data_table.h"
#include "calibration/limits.h"
#include "calibration/safe_arithmetic.h"
#include "common/numeric.h"

namespace calibration {

namespace {

bool fits(const MapModel& m) {
  return data_table::kmapFits(m.Kmap) && data_table::omapFits(m.Omap) &&
         data_table::slopeFits(m.MapSlope) && data_table::interceptFits(m.MapIntercept);
}

ModelFit checked(const MapModel& current, const MapModel& fitted) {
  if (!fits(fitted)) return {current, FitFailure::OutOfWord};
  return {fitted, FitFailure::None};
}

}  // namespace

MapModel mapModelOf(const CalibrationValues& v) {
  return {v.Kmap, v.Omap, v.MapSlope, v.MapIntercept};
}

void store(const MapModel& m, CalibrationValues& v) {
  v.Kmap = m.Kmap;
  v.Omap = m.Omap;
  v.MapSlope = m.MapSlope;
  v.MapIntercept = m.MapIntercept;
}

ModelFit denen3(const MapModel& current, const PetrolPoint& unloaded) {
  MapModel m = current;
  m.Omap = unloaded.PetrolTime - unloaded.Map * m.Kmap;
  // MapSlope holds ten times MAP per ms, hence the division by 10.
  m.MapIntercept = numeric::round(unloaded.Map - unloaded.PetrolTime * m.MapSlope / 10);
  return checked(current, m);
}

ModelFit denen(const MapModel& current, const PetrolPoint& unloaded, const PetrolPoint& loaded,
               double SpeedConstant) {
  const double petrolRise = loaded.PetrolTime - unloaded.PetrolTime;
  if (!(petrolRise > 0)) return {current, FitFailure::PetrolTimeNotRising};
  // The loaded MAP is scaled by the ratio of the speeds plus SpeedConstant before the rise is
  // taken; a zero or negative divisor fails as NoDenominator.
  const auto speedRatio = quotient(loaded.Rpm + SpeedConstant, SpeedConstant + unloaded.Rpm);
  if (!speedRatio || !(SpeedConstant + unloaded.Rpm > 0))
    return {current, FitFailure::NoDenominator};
  const double modelRise = *speedRatio * loaded.Map - unloaded.Map;
  if (!(modelRise > 0)) return {current, FitFailure::NoDenominator};
  MapModel m;
  // Example: unloaded 3 ms at 300 mbar and loaded 5 ms at 500 mbar at equal Rpm give a ratio of 1
  // and a modelRise of 200. That yields Kmap 0.01, Omap 0, MapSlope 1000 and MapIntercept 0.
  m.Kmap = petrolRise / modelRise;
  m.Omap = unloaded.PetrolTime - unloaded.Map * m.Kmap;
  const double mapPerMs = (loaded.Map - unloaded.Map) / petrolRise;
  m.MapSlope = numeric::round(mapPerMs * 10);
  m.MapIntercept = numeric::round(unloaded.Map - unloaded.PetrolTime * mapPerMs);
  return checked(current, m);
}

CalibrationValues endUnloadedHalf(CalibrationValues v, const PassAverages& pass) {
  v.RefGain = pass.Gain;
  v.IdlePetrolTime = pass.PetrolTime;
  v.IdlePetrolTime2 = pass.PetrolTime;
  v.RefOffset = pass.Offset;
  v.IdleGasTime = pass.GasTime;
  // denengaz then limits the reference pair and copies it to both banks.
  return denengaz(v);
}

CalibrationValues denengaz(CalibrationValues v) {
  v.RefGain = limitGain(v.RefGain);
  v.RefOffset = limitAutomaticOffset(v.RefOffset);
  v.GasOffset = v.RefOffset;
  v.GasGain = v.RefGain;
  // Bank 2 follows bank 1 only once bank 1 holds its final, limited values.
  v.GasOffset2 = v.GasOffset;
  v.GasGain2 = v.GasGain;
  return v;
}

CalibrationValues endLoadedHalf(CalibrationValues v) {
  // Copies bank 1's present pair to bank 2, without limiting.
  v.GasGain2 = v.GasGain;
  v.GasOffset2 = v.GasOffset;
  return v;
}

}  // namespace calibration
