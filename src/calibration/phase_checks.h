#pragma once

#include <optional>

// The conditions a frame must meet to count in a phase of the automatic
// calibration.
namespace calibration {

// The sampling tasks, by their task codes.
enum class Phase {
  UnloadedPetrol = 1,
  LoadedPetrol = 2,
  UnloadedGas = 103,
  LoadedGas = 105,
};

enum PhaseMessage : int {
  ColdEngineMessage = 28,
  HighIdleMessage = 29,
  NoLoadMessage = 31,
  LowBatteryMessage = 32,
  LowGasPressureMessage = 57,
};

struct PhaseFrame {
  double WaterTempC = 0;
  double EngineRpm = 0;
  double MapMbar = 0;
  double BatteryVolts = 0;
};

// The MessageTable entry of the first failed condition (warm engine, idle
// speed, load, battery), or nothing when the frame counts. Limits reached
// exactly pass: MAP at exactly 1.1 x UnloadedMap has load, a battery at
// exactly UnloadedBattery - 3 V is good.
std::optional<int> phaseCheck(Phase phase, const PhaseFrame& frame, double UnloadedMap,
                              double UnloadedBattery);

// Gas pressure check before the gas passes (`deltakontrol`): the entry to
// show when the gas pressure is less than 500 mbar above MAP or not a number.
std::optional<int> deltakontrol(double GasPressureMbar, double MapMbar);

}  // namespace calibration
