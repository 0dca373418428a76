/*
 * Models the car's manifold pressure sensor as converter counts, which oemMapField then turns into
 * the ECU's corrected MAP field using two data-table words.
 */
#include "ecusim/oem_map.h"

#include <algorithm>
#include <cmath>

#include "ecusim/table_words.h"

namespace ecusim {

namespace {

constexpr double kMvPerCount = 1.2143;
constexpr double kSensorZeroMv = 250;
constexpr double kSensorMvPerMbar = 4.5;
constexpr double kConverterTop = 4095;
constexpr double kFieldTop = 65535;

}  // namespace

double oemSensorCounts(double mapMbar) {
  const double mv = kSensorZeroMv + kSensorMvPerMbar * mapMbar;
  return std::clamp(mv / kMvPerCount, 0.0, kConverterTop);
}

std::uint16_t oemMapField(double sensorCounts, std::uint16_t gainWord, std::uint16_t offsetWord) {
  const double counts = sensorCounts * gainOfWord(gainWord) - signedWord(offsetWord);
  // The field is in sixteenths, rounded and clamped to 0..65535: 350 mbar gives about 1502.9
  // counts, and with gain word 16384 and offset 0 that becomes 24047.
  return static_cast<std::uint16_t>(std::clamp(std::nearbyint(counts * 16), 0.0, kFieldTop));
}

}  // namespace ecusim
