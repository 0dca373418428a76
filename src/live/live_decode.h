#pragma once

#include <array>
#include <cstdint>

#include "link/live_frame.h"

// The live frame's fields turned into engineering values. Pure functions;
// each rounds as the value is shown and recorded.
namespace live {

// Injection time of a word in 1/2000 ms, in ms with 2 decimals.
double injectionMs(unsigned word);
// Unrounded, for the nozzle correction.
double injectionMsExact(unsigned word);
// Engine speed from the period word; 75 means the engine is stopped.
int rpmFromPeriod(unsigned period);
inline constexpr int kEngineStoppedRpm = 75;
// Manifold pressure counts (high * 16 + low / 16) and mbar from them.
double mapCounts(std::uint8_t low, std::uint8_t high);
double mapMbar(double counts);
// Gas pressure P1 in mbar.
double gasPressureMbar(unsigned word);
double lambdaVolts(std::uint8_t raw);
double coolantC(std::uint8_t raw);
double gasTempC(std::uint8_t raw);
double batteryVolts(std::uint8_t low, std::uint8_t high);
double fuelLevelVolts(std::uint8_t raw);
// Raw sensor values outside their working range.
bool coolantFaulty(std::uint8_t raw);
bool gasTempFaulty(std::uint8_t raw);

// Entry i = bit i of the value.
template <std::size_t N>
std::array<std::uint8_t, N> bitsOf(unsigned value) {
  std::array<std::uint8_t, N> bits{};
  for (std::size_t i = 0; i < N; ++i) {
    bits[i] = value % 2;
    value /= 2;
  }
  return bits;
}

// Frame byte numbers of the fields the live page uses.
namespace field {
inline constexpr int kModeFlags = 1, kPetrolTime1 = 2, kPetrolTime5 = 4, kRpmPeriod = 6,
                     kMapRaw = 8, kFaultFlags = 10, kTestFlags = 12, kLambdaRaw = 14,
                     kWaterTempRaw = 15, kGasPressureRaw = 16, kBatteryRaw = 20, kGasTempRaw = 26,
                     kFuelLevelRaw = 27, kPetrolTime2 = 28, kPetrolTime3 = 30, kPetrolTime4 = 32,
                     kPetrolTime6 = 34, kPetrolTime7 = 36, kPetrolTime8 = 38, kGasTime1 = 40,
                     kStatusFlags = 44, kCorrectionFlags = 46;
}  // namespace field

}  // namespace live
