/*
 * Decides whether a frame counts in a calibration phase by testing conditions in a fixed order, so
 * that the first one that fails names the message. The gas pressure against MAP is checked on its
 * own.
 */
#include "calibration/phase_checks.h"

#include <cmath>

#include "calibration/safe_arithmetic.h"

namespace calibration {

namespace {

constexpr double kWarmEngineC = 55;
constexpr double kMaxPetrolIdleRpm = 1200;
constexpr double kMaxGasIdleRpm = 1500;
constexpr double kLoadFactor = 1.1;
constexpr double kBatterySag = 3;
constexpr double kMinPressureDifference = 500;

bool onPetrol(Phase phase) {
  return phase == Phase::UnloadedPetrol || phase == Phase::LoadedPetrol;
}

}  // namespace

std::optional<int> phaseCheck(Phase phase, const PhaseFrame& frame, double UnloadedMap,
                              double UnloadedBattery) {
  if (frame.WaterTempC < kWarmEngineC) return ColdEngineMessage;
  // Petrol phases allow idle up to 1200 rpm, gas phases up to 1500 rpm.
  if (frame.EngineRpm > (onPetrol(phase) ? kMaxPetrolIdleRpm : kMaxGasIdleRpm))
    return HighIdleMessage;
  // Only the loaded petrol phase needs load: with UnloadedMap 400 the threshold is 440 mbar.
  if (phase == Phase::LoadedPetrol && exceeds(UnloadedMap * kLoadFactor, frame.MapMbar))
    return NoLoadMessage;
  // Every phase except unloaded petrol checks the battery: with UnloadedBattery 14 V the floor is
  // 11 V.
  if (phase != Phase::UnloadedPetrol && exceeds(UnloadedBattery - kBatterySag, frame.BatteryVolts))
    return LowBatteryMessage;
  return std::nullopt;
}

std::optional<int> deltakontrol(double GasPressureMbar, double MapMbar) {
  const double difference = GasPressureMbar - MapMbar;
  // The NaN test is needed because NaN < 500 is false, so a NaN difference would otherwise pass.
  if (std::isnan(difference) || difference < kMinPressureDifference) return LowGasPressureMessage;
  return std::nullopt;
}

}  // namespace calibration
