#pragma once

#include <array>

// The calibration values the tool works with, as decoded from the data table
// and encoded back into it.
struct CalibrationValues {
  double RefGain = 0;         // gain at the reference point
  double RefOffset = 0;       // ms
  double IdlePetrolTime = 0;  // bank 1, ms
  double GasGain = 0;         // bank 1
  double GasOffset = 0;       // bank 1, ms
  double LambdaGainWord = 0;
  double LambdaOffsetWord = 0;
  double IdlePetrolTime2 = 0;  // bank 2, ms
  double GasGain2 = 0;
  double GasOffset2 = 0;  // ms
  double Kmap = 0;        // ms per mbar
  double Omap = 0;        // ms
  double MapSlope = 0;
  double MapIntercept = 0;  // mbar
  std::array<double, 19> DetectionValues{};
  double IdleGasTime = 0;  // ms
};
