#include "calibration/time_text.h"

#include "common/numeric.h"

namespace calibration {

std::string twoDecimalTime(double ms) {
  // The live pages show whole times with a decimal comma; this screen keeps
  // the point throughout.
  std::string text = numeric::timeText(numeric::round(ms, 2));
  if (text.ends_with(",00")) text[text.size() - 3] = '.';
  return text;
}

}  // namespace calibration
