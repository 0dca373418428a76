/*
 * Computes the model petrol time of a gas frame from the ring averages and turns its gap to the
 * measured petrol time into an error reading. modelPetrolTime feeds readError, and a missing model
 * time leaves the reading at its defaults.
 */
#include "calibration/petrol_model.h"

#include <cmath>

#include "calibration/safe_arithmetic.h"
#include "common/numeric.h"

namespace calibration {

double speedTerm(double frameRpm, double SpeedConstant) {
  return frameRpm >= 1500 ? 10000 : SpeedConstant;
}

std::optional<double> modelPetrolTime(const PetrolModel& model, const RingAverages& averages,
                                      double frameRpm, double SpeedConstant) {
  const double x = speedTerm(frameRpm, SpeedConstant);
  // Example: SpeedConstant 500, UnloadedRpm 800 and AvgRpm 1000 below 1500 rpm give a ratio of
  // 1500 / 1300, about 1.154.
  const auto speedRatio = quotient(averages.AvgRpm + x, model.UnloadedRpm + x);
  if (!speedRatio) return std::nullopt;
  const double t = model.Omap + model.Kmap * averages.AvgMap * *speedRatio;
  if (!std::isfinite(t)) return std::nullopt;
  return t;
}

ErrorReading readError(std::optional<double> ModelPetrolTime, double AvgPetrolTime,
                       double ErrorThreshold) {
  ErrorReading r;
  // With no model time the reading keeps no error, no percent and the Invalid verdict.
  if (!ModelPetrolTime) return r;
  const double error = *ModelPetrolTime - AvgPetrolTime;
  if (!std::isfinite(error)) return r;
  r.PetrolTimeError = error;
  // When this quotient gives nothing, the percent stays empty, and the verdict is still taken from
  // that empty percent.
  if (const auto share = quotient(error * 100, *ModelPetrolTime))
    r.ErrorPercent = numeric::round(*share, 2);
  r.verdict = automaticVerdict(r.ErrorPercent, ErrorThreshold);
  return r;
}

}  // namespace calibration
