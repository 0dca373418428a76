/*
 * Turns one live frame into the calibration stream's reading. It uses the live decoders for every
 * field except the manifold pressure, which is converted here without rounding.
 */
#include "live/calibration_decode.h"

#include "live/live_decode.h"

namespace live {

int calibrationRpm(const LiveFrame& frame) {
  return rpmFromPeriod(frame.word(field::kRpmPeriod));
}

CalibrationReading decodeCalibration(const LiveFrame& fr) {
  CalibrationReading r;
  r.EngineRpm = calibrationRpm(fr);
  r.PetrolTimeMs = injectionMs(fr.word(field::kPetrolTime1));
  r.PetrolTime2Ms = injectionMs(fr.word(field::kPetrolTime5));
  r.MapMbar = mapCounts(fr.byte(field::kMapRaw), fr.byte(field::kMapRaw + 1)) / 1.68 + 100;
  r.WaterTempC = coolantC(fr.byte(field::kWaterTempRaw));
  r.GasPressureMbar = gasPressureMbar(fr.word(field::kGasPressureRaw));
  r.BatteryVolts = batteryVolts(fr.byte(field::kBatteryRaw), fr.byte(field::kBatteryRaw + 1));
  r.ModeBits = bitsOf<8>(fr.byte(field::kModeFlags));
  // Keeps only the low four test flag bits, one per injector bank.
  r.BanksOnGas = fr.byte(field::kTestFlags) & 0x0F;
  return r;
}

}  // namespace live
