/*
 * Converts between slider positions and manual-calibration gains and offsets, builds each bank's
 * pivot view, and reads typed idle petrol times. A gain move takes the offset that pivotOffset
 * gives for the bank's idle times and the new gain, so the idle gas-side time stays put. A refused
 * move hands back the bank's revert pair. An offset move recomputes that gas-side time through
 * gasSideTime, using the bank's present gain.
 */
#include "calibration/manual_moves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/limits.h"
#include "calibration/pivot.h"
#include "calibration/safe_arithmetic.h"
#include "common/numeric.h"

namespace calibration {

namespace {

constexpr double kSliderScale = 100;
constexpr double kMaxIdlePetrolTime = 32.767;

int sliderPosition(double value, double lo, double hi) {
  // Sliders count in hundredths, so a gain of 1.234 sits at 123; a NaN value puts the slider at
  // its low end.
  const double position = numeric::round(value * kSliderScale);
  if (std::isnan(position)) return static_cast<int>(lo * kSliderScale);
  return static_cast<int>(std::clamp(position, lo * kSliderScale, hi * kSliderScale));
}

}  // namespace

ManualBank bank1(const CalibrationValues& v, double GainBefore, double OffsetBefore) {
  const bool usableReference = v.RefGain >= kMinGain;
  const double pivotGain = usableReference ? v.RefGain : v.GasGain;
  const double pivotOffset = usableReference ? v.RefOffset : v.GasOffset;
  return {v.GasGain,        v.GasOffset,
          v.IdlePetrolTime, gasSideTime(v.IdlePetrolTime, pivotOffset, pivotGain),
          GainBefore,       OffsetBefore};
}

ManualBank bank2(const CalibrationValues& v, double IdleGasTime2, double LastGain2,
                 double LastOffset2) {
  return {v.GasGain2, v.GasOffset2, v.IdlePetrolTime2, IdleGasTime2, LastGain2, LastOffset2};
}

GainMove moveGain(const ManualBank& bank, double sliderValue) {
  const double gain = limitGain(sliderValue / kSliderScale);
  // The refusal looks at the offset as it is kept and shown: 2 decimals.
  const double offset = numeric::round(pivotOffset(bank.IdlePetrolTime, bank.IdleGasTime, gain), 2);
  if (!within(offset, -kMaxManualOffset, kMaxManualOffset))
    return {false, bank.RevertGain, bank.RevertOffset};
  return {true, gain, offset};
}

OffsetMove moveOffset(const ManualBank& bank, double sliderValue) {
  const double offset = sliderValue / kSliderScale;
  return {offset, gasSideTime(bank.IdlePetrolTime, offset, bank.GasGain)};
}

int gainSliderPosition(double gain) {
  return sliderPosition(gain, kMinGain, kMaxGain);
}

int offsetSliderPosition(double offsetMs) {
  return sliderPosition(offsetMs, -kMaxManualOffset, kMaxManualOffset);
}

std::optional<double> changeSinceEntry(double now, double atEntry) {
  // Whole percent: 1.1 against 1.0 gives 10; an atEntry of 0 gives no quotient and so nothing.
  const auto q = quotient((now - atEntry) * 100, atEntry);
  if (!q) return std::nullopt;
  return numeric::round(*q);
}

TypedTime typedIdlePetrolTime(std::string_view text, double current) {
  // Only the second character is checked, so "1,25" is read as 1.25 while "12.5" keeps the old
  // value.
  const char second = text.size() < 2 ? '.' : text[1];
  if (second != '.' && second != ',') return {current, false};
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  const double typed = numeric::val(pointed);
  // Written as a negated test so that a NaN reading is turned away too.
  if (!(typed > 0 && typed <= kMaxIdlePetrolTime)) return {current, false};
  // Typing the present value again counts as no change.
  return {typed, typed != current};
}

}  // namespace calibration
