/*
 * Builds the live reading in two steps: decodeLive reads one frame alone, then carryOver adds what
 * spans frames, which is the recorded speed while the signal is missing and the six-frame mean of
 * the nozzle correction. carryOver relies on the speed flags and correction that decodeLive sets,
 * so it must run after it. A frame without its marks yields only Valid = false.
 */
#include "live/live_reading.h"

#include <algorithm>
#include <numeric>

#include "common/numeric.h"
#include "live/live_decode.h"

namespace live {

namespace {

using numeric::round;

// The petrol time words of cylinders 1 to 8.
constexpr int kPetrolTimeFields[8] = {field::kPetrolTime1, field::kPetrolTime2, field::kPetrolTime3,
                                      field::kPetrolTime4, field::kPetrolTime5, field::kPetrolTime6,
                                      field::kPetrolTime7, field::kPetrolTime8};

// The correction's figure when there is none, and its limits in the mean.
constexpr double kCorrectionLow = -15, kCorrectionHigh = 60;

void decodeSpeed(const LiveFrame& fr, const LiveContext& c, LiveReading& r) {
  double rpm = rpmFromPeriod(fr.word(field::kRpmPeriod));
  // A wired but absent speed signal is tested first, so the engine-off test is skipped and the
  // unscaled speed is shown. RecordedRpm stays at its default here, and carryOver fills it from
  // state.
  if (c.speedSignalWired && r.StatusBits[1] != 1) {
    r.NoSpeedSignal = true;
  } else if (rpm == kEngineStoppedRpm) {
    r.EngineOff = true;
    r.RecordedRpm.reset();
  } else {
    // The factor applies only to a running engine; 1000 rpm with a factor of 0.5 is shown and
    // recorded as 500.
    if (c.rpmScale) rpm *= *c.rpmScale;
    rpm = round(rpm);
    r.RecordedRpm = rpm;
  }
  r.Rpm = rpm;
}

}  // namespace

LiveReading decodeLive(const LiveFrame& fr, const LiveContext& c) {
  LiveReading r;
  r.Valid = fr.markGood();
  if (!r.Valid) return r;

  r.StatusWord = fr.word(field::kStatusFlags);
  r.FaultBits = bitsOf<16>(fr.word(field::kFaultFlags));
  r.StatusBits = bitsOf<16>(r.StatusWord);
  r.TestBits = bitsOf<8>(fr.byte(field::kTestFlags));
  r.CorrectionBits = bitsOf<8>(fr.byte(field::kCorrectionFlags));
  r.OnPetrol = bitsOf<8>(fr.byte(field::kModeFlags))[5] == 1;
  r.FuelWord = r.OnPetrol ? c.petrolWord : c.gasWord;

  decodeSpeed(fr, c, r);

  for (int i = 0; i < 8; ++i) r.PetrolMs[i] = injectionMs(fr.word(kPetrolTimeFields[i]));
  // The correction compares the unrounded times.
  const double petrolExact = injectionMsExact(fr.word(field::kPetrolTime1));
  const double gasExact = injectionMsExact(fr.word(field::kGasTime1));
  r.GasMs = round(gasExact, 2);
  // No correction is given on petrol, or when either time is zero, which also keeps the division
  // away from zero.
  if (petrolExact != 0 && gasExact != 0 && !r.OnPetrol)
    r.Correction = (gasExact - petrolExact) / petrolExact * 100;

  r.MapCounts = mapCounts(fr.byte(field::kMapRaw), fr.byte(field::kMapRaw + 1));
  r.MapMbar = mapMbar(r.MapCounts);
  r.GasPressureMbar = gasPressureMbar(fr.word(field::kGasPressureRaw));
  r.DeltaPMbar = r.GasPressureMbar - r.MapMbar;
  r.LambdaRaw = fr.byte(field::kLambdaRaw);
  r.LambdaVolts = lambdaVolts(r.LambdaRaw);
  const std::uint8_t water = fr.byte(field::kWaterTempRaw);
  const std::uint8_t gas = fr.byte(field::kGasTempRaw);
  r.WaterTempC = coolantC(water);
  r.WaterTempFaulty = coolantFaulty(water);
  r.GasTempC = gasTempC(gas);
  r.GasTempFaulty = gasTempFaulty(gas);
  r.BatteryVolts = batteryVolts(fr.byte(field::kBatteryRaw), fr.byte(field::kBatteryRaw + 1));
  r.FuelLevelVolts = fuelLevelVolts(fr.byte(field::kFuelLevelRaw));
  return r;
}

void carryOver(LiveReading& r, LiveState& s) {
  if (r.NoSpeedSignal)
    r.RecordedRpm = s.RecordedRpm;
  else
    s.RecordedRpm = r.RecordedRpm;

  // The index wraps before it is used, so an index past the ring's end restarts at slot 0.
  if (s.CorrectionRingIndex > 5) s.CorrectionRingIndex = 0;
  // A frame without a correction counts as -15, so six such frames give a mean of -15; each value
  // is held within -15 to 60.
  s.CorrectionRing[s.CorrectionRingIndex] = static_cast<float>(
      std::clamp(r.Correction.value_or(kCorrectionLow), kCorrectionLow, kCorrectionHigh));
  ++s.CorrectionRingIndex;
  r.CorrectionMean =
      round(std::accumulate(s.CorrectionRing.begin(), s.CorrectionRing.end(), 0.0) / 6);
}

}  // namespace live
