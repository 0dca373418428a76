/*
 * Turns values typed on the controller page into the values the code uses.
 */
#include "calibration/controller_values.h"

#include <algorithm>

#include "common/numeric.h"

namespace calibration {

std::uint8_t correctionInterval(int correctionSpeed) {
  // Speed 10 gives 50 frames; speed 100 gives 5.
  return static_cast<std::uint8_t>(numeric::round((110 - correctionSpeed) / 2.0));
}

double dataCountOf(double typed) {
  return std::clamp(numeric::round(typed), 1.0, 100.0);
}

}  // namespace calibration
