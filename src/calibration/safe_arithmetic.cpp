#include "calibration/safe_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace calibration {

namespace {

// Relative size of the noise left by a few float operations on values that
// carry at most a handful of decimals.
constexpr double kNoise = 1e-9;

}  // namespace

std::optional<double> quotient(double num, double den) {
  if (den == 0 || !std::isfinite(num) || !std::isfinite(den)) return std::nullopt;
  const double q = num / den;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

bool exceeds(double a, double b) {
  return a - b > kNoise * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool within(double v, double lo, double hi) {
  return std::isfinite(v) && !exceeds(lo, v) && !exceeds(v, hi);
}

}  // namespace calibration
