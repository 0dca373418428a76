#pragma once

#include <optional>

// Guards for the calibration arithmetic: a zero divisor or a value out of
// range must never reach a box or the ECU as NaN or infinity.
namespace calibration {

// num / den, or nothing when den is 0 or either side is not finite.
std::optional<double> quotient(double num, double den);

// a > b by more than the binary noise of single-step arithmetic, so that a
// limit reached exactly (350 x 1.1 against 385) still counts as reached.
bool exceeds(double a, double b);

// lo <= v <= hi with the same tolerance; false for NaN.
bool within(double v, double lo, double hi);

}  // namespace calibration
