#pragma once

#include <cstdint>

namespace ecusim {

// The car's own manifold pressure sensor, read by the ECU's 12-bit converter
// (1.2143 mV a count): a linear sensor of 0.25 V plus 4.5 mV per mbar.
double oemSensorCounts(double mapMbar);

// What the ECU reports as its MAP reading (in sixteenths of a count) from the
// car's sensor, corrected with the gain and offset words the lambda page
// calibrates: counts * gain - offset.
std::uint16_t oemMapField(double sensorCounts, std::uint16_t gainWord, std::uint16_t offsetWord);

}  // namespace ecusim
