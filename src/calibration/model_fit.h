#pragma once

#include "calibration/calibration_values.h"
#include "calibration/petrol_point.h"

// Fitting the petrol-time model to the petrol points, and the results the
// gas passes of the unloaded half leave behind.
namespace calibration {

struct MapModel {
  double Kmap = 0;
  double Omap = 0;
  double MapSlope = 0;      // whole number
  double MapIntercept = 0;  // whole number, mbar
};

enum class FitFailure {
  None,
  PetrolTimeNotRising,  // the loaded petrol time is not above the unloaded one
  NoDenominator,        // a denominator of the fit is 0 or less
  OutOfWord,            // a result is not finite or does not fit its table word
};

// The model to keep: the new one when the fit succeeded, else the old one.
struct ModelFit {
  MapModel model;
  FitFailure failure = FitFailure::None;
  bool accepted() const { return failure == FitFailure::None; }
};

MapModel mapModelOf(const CalibrationValues& values);
void store(const MapModel& model, CalibrationValues& values);

// One point: moves Omap and MapIntercept so the model passes through the
// unloaded point, keeping Kmap and MapSlope.
ModelFit denen3(const MapModel& current, const PetrolPoint& unloaded);

// Two points: the model through both (below 1500 rpm), and the straight MAP
// line through them.
ModelFit denen(const MapModel& current, const PetrolPoint& unloaded, const PetrolPoint& loaded,
               double SpeedConstant);

// Means of the last gas pass; the unloaded half has the mean error added to
// the offset and the petrol time already.
struct PassAverages {
  double Gain = 0;
  double PetrolTime = 0;
  double Offset = 0;
  double GasTime = 0;
  double Error = 0;
};

// The end of the unloaded half: the pass means become the reference point,
// then `denengaz` limits it and makes it the gain and offset of both banks.
CalibrationValues endUnloadedHalf(CalibrationValues values, const PassAverages& pass);

// Limits RefGain to 0.1 to 3.95 (a value that is not a number becomes 3.95)
// and RefOffset to ±10 ms, and sets GasGain, GasOffset and then the bank-2
// pair from them.
CalibrationValues denengaz(CalibrationValues values);

// The end of the loaded half: bank 2 takes bank 1's gain and offset.
CalibrationValues endLoadedHalf(CalibrationValues values);

}  // namespace calibration
