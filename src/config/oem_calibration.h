#pragma once

// Two-point calibration of an OEM lambda/MAP sensor reading: from the MAP the
// fitter typed for idle and for the engine stopped, and the raw readings
// taken at both, the gain and offset words that turn a raw reading r into
// (MAP - 100) x 1.68 as r x gain - offset. Pure functions.
namespace config {

// The check of the two typed pressures (mbar) before calibrating.
enum class OemPressureCheck {
  Ok,
  IdleOutOfRange,  // idle outside 150..1050 or above the stop value: the idle box is marked
  StopOutOfRange,  // stop outside 900..1050: the stop box is marked
};
OemPressureCheck checkOemPressures(double idleMbar, double stopMbar);

enum class OemCalibrationFault {
  None,
  PressuresOutOfRange,  // the typed pressures no longer pass the check
  TooClose,             // the readings differ by less than 300
  GainOutOfRange,       // the gain would lie outside 0.05..3.9
};

struct OemCalibration {
  // Data table words 5 and 6; the neutral words (gain 1, offset 0) when the
  // calibration failed.
  double gainWord = 16384;
  double offsetWord = 0;
  OemCalibrationFault fault = OemCalibrationFault::None;
  // The message entry the status line shows: what to do differs per fault.
  int messageEntry() const;
};

OemCalibration oemCalibration(double idleMbar, double stopMbar, double idleRaw, double stopRaw);

}  // namespace config
