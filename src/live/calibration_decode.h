#pragma once

#include <array>
#include <cstdint>

#include "link/live_frame.h"

// The values the calibration stream takes from each frame. Pure functions.
namespace live {

struct CalibrationReading {
  int EngineRpm = 0;
  double PetrolTimeMs = 0;   // bank 1, 2 decimals
  double PetrolTime2Ms = 0;  // bank 2
  double MapMbar = 0;        // with its fraction: the model works on it
  double WaterTempC = 0;
  double GasPressureMbar = 0;
  double BatteryVolts = 0;
  std::array<std::uint8_t, 8> ModeBits{};
  // Bit k: injector bank k + 1 runs on gas.
  std::uint8_t BanksOnGas = 0;
  bool onPetrol() const { return ModeBits[5] == 1; }
};

// Engine speed only: 75 means the engine is off and nothing else is read.
int calibrationRpm(const LiveFrame& frame);
CalibrationReading decodeCalibration(const LiveFrame& frame);

}  // namespace live
