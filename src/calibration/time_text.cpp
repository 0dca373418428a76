/*
 * Rounds to two decimals before numeric::timeText renders the calibration-screen time.
 */
#include "calibration/time_text.h"

#include "common/numeric.h"

namespace calibration {

std::string twoDecimalTime(double ms) {
  return numeric::timeText(numeric::round(ms, 2));
}

}  // namespace calibration
