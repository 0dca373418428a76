#pragma once

#include <cstdint>

// The tuning of averaging and automatic correction; set on the controller
// values page, never stored.
struct ControllerValues {
  std::uint8_t CorrectionInterval = 30;  // frames between two corrections
  double DataCount = 20;                 // samples averaged, 1 to 100
  double Kp = 0.7;
  std::uint8_t ErrorThreshold = 4;  // percent, half-width of the error band
  double SpeedConstant = 10000;
};

namespace calibration {

// Frames between two corrections for a correction speed of 10 to 100 %.
std::uint8_t correctionInterval(int correctionSpeed);
// A typed sample count as the 100-slot ring can hold it: whole, 1 to 100.
double dataCountOf(double typed);

}  // namespace calibration
