/*
 * Turns a calibration error in percent into a verdict against the band ±ErrorThreshold and gives
 * each verdict its message entry; a manual error is sign-flipped and then judged by the automatic
 * rule.
 */
#include "calibration/error_band.h"

#include <cmath>

namespace calibration {

Verdict automaticVerdict(std::optional<double> ErrorPercent, double ErrorThreshold) {
  // A NaN or infinite error is Invalid, so it can never count as in band.
  if (!ErrorPercent || !std::isfinite(*ErrorPercent)) return Verdict::Invalid;
  if (*ErrorPercent < -ErrorThreshold) return Verdict::MorePetrol;
  if (*ErrorPercent > ErrorThreshold) return Verdict::LessPetrol;
  return Verdict::InBand;
}

Verdict manualVerdict(std::optional<double> BankError, double ErrorThreshold) {
  if (!BankError) return Verdict::Invalid;
  // Negating turns actual minus expected into the automatic sign: a bank error of +3 with
  // threshold 2 becomes -3, which gives MorePetrol.
  return automaticVerdict(-*BankError, ErrorThreshold);
}

bool inBand(Verdict verdict) {
  return verdict == Verdict::InBand;
}

std::optional<int> verdictMessage(Verdict verdict) {
  switch (verdict) {
    case Verdict::MorePetrol:
      return MorePetrolMessage;
    case Verdict::LessPetrol:
      return LessPetrolMessage;
    case Verdict::InBand:
      return InBandMessage;
    case Verdict::Invalid:
      break;
  }
  return std::nullopt;
}

}  // namespace calibration
