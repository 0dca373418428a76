#pragma once

#include <optional>

// The verdict on a calibration error in percent against the band
// ±ErrorThreshold, and the message each verdict shows.
namespace calibration {

enum class Verdict {
  InBand,
  MorePetrol,  // the car commands more petrol on gas than on petrol
  LessPetrol,  // ... less
  Invalid,     // no error could be computed: out of band, nothing is shown
};

// MessageTable entries of the verdict box.
enum VerdictMessage : int {
  MorePetrolMessage = 25,
  LessPetrolMessage = 26,
  InBandMessage = 27,
};

// Verdict on the automatic error (model - actual petrol time, so a negative
// error means more petrol). The threshold itself is inside the band.
Verdict automaticVerdict(std::optional<double> ErrorPercent, double ErrorThreshold);

// Verdict on a manual bank error (actual - expected petrol time, the
// opposite sign).
Verdict manualVerdict(std::optional<double> BankError, double ErrorThreshold);

bool inBand(Verdict verdict);

// The entry to show, nothing for an invalid reading.
std::optional<int> verdictMessage(Verdict verdict);

}  // namespace calibration
