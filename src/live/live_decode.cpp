/*
 * Converts raw live frame bytes and words into engineering values with fixed linear scales, each
 * rounded to the decimals it is shown with. The temperature curves change slope at a raw
 * breakpoint, and two checks flag raw values outside a sensor's range.
 */
#include "live/live_decode.h"

#include "common/numeric.h"

namespace live {

using numeric::round;

double injectionMsExact(unsigned word) {
  return word / 2000.0;
}

double injectionMs(unsigned word) {
  return round(injectionMsExact(word), 2);
}

int rpmFromPeriod(unsigned period) {
  // A period of 0 would divide by zero; the ECU's idle value stands in.
  const unsigned p = period == 0 ? 3750 : period;
  // A period of 50000 gives 3750000 / 50000 = 75, the stopped value.
  return static_cast<int>(3750000u / p);
}

double mapCounts(std::uint8_t low, std::uint8_t high) {
  return high * 16.0 + low / 16.0;
}

double mapMbar(double counts) {
  return round(counts / 1.68 + 100);
}

double gasPressureMbar(unsigned word) {
  return round(word / 1.692);
}

double lambdaVolts(std::uint8_t raw) {
  return round(raw * 0.014, 2);
}

double coolantC(std::uint8_t raw) {
  return round(raw < 172 ? 121.9 - raw * 0.4762 : 145.85 - raw * 0.6154, 1);
}

double gasTempC(std::uint8_t raw) {
  return round(raw >= 155 ? 183.16 - raw * 1.052632 : 115.68 - raw * 0.617284, 1);
}

double batteryVolts(std::uint8_t low, std::uint8_t high) {
  const double b = high * 16.0 + round(low / 16.0);
  return round(b * 0.004467721, 2);
}

double fuelLevelVolts(std::uint8_t raw) {
  // Raw 128 gives 0 V, and lower raw values give negative volts.
  return round((raw - 128) / 24.0, 2);
}

bool coolantFaulty(std::uint8_t raw) {
  return raw > 253 || raw < 30;
}

bool gasTempFaulty(std::uint8_t raw) {
  return raw > 253 || raw < 20;
}

}  // namespace live
