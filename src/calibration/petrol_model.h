#pragma once

#include <optional>

#include "calibration/error_band.h"
#include "calibration/sample_ring.h"

// The petrol-time model: the petrol time the car's own controller commands
// at a manifold pressure and speed, learned on petrol and checked on gas.
namespace calibration {

struct PetrolModel {
  double Kmap = 0;         // ms per mbar
  double Omap = 0;         // ms
  double UnloadedRpm = 0;  // the model's reference speed
};

// The speed constant the model uses for this frame: from 1500 rpm on the
// fixed 10000, below it the tuned SpeedConstant.
double speedTerm(double frameRpm, double SpeedConstant);

// Omap + Kmap x AvgMap x (AvgRpm + X) / (UnloadedRpm + X); nothing when the
// result is not a finite number.
std::optional<double> modelPetrolTime(const PetrolModel& model, const RingAverages& averages,
                                      double frameRpm, double SpeedConstant);

// What one gas frame shows: the error (model - actual, ms), the error in
// percent of the model rounded to 2 decimals, and the verdict. A missing
// error sends nothing; a missing percent shows "-----" and is out of band.
struct ErrorReading {
  std::optional<double> PetrolTimeError;
  std::optional<double> ErrorPercent;
  Verdict verdict = Verdict::Invalid;
};

ErrorReading readError(std::optional<double> ModelPetrolTime, double AvgPetrolTime,
                       double ErrorThreshold);

}  // namespace calibration
