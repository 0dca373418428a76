/*
 * Clamps gains and automatic offsets into the calibration ranges; a NaN gain becomes kMaxGain.
 */
#include "calibration/limits.h"

#include <algorithm>
#include <cmath>

namespace calibration {

double limitGain(double gain) {
  return std::isnan(gain) ? kMaxGain : std::clamp(gain, kMinGain, kMaxGain);
}

double limitAutomaticOffset(double offsetMs) {
  return std::clamp(offsetMs, -kMaxAutomaticOffset, kMaxAutomaticOffset);
}

}  // namespace calibration
