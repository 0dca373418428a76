#pragma once

#include <optional>
#include <string_view>

#include "calibration/calibration_values.h"

// The arithmetic behind the sliders and boxes of the manual calibration.
namespace calibration {

// One bank as a slider move sees it: its present gain and offset, the idle
// pivot (idle petrol time and the gas-side time kept there) and the last
// accepted pair to go back to.
struct ManualBank {
  double GasGain = 0;
  double GasOffset = 0;  // ms
  double IdlePetrolTime = 0;
  double IdleGasTime = 0;
  double RevertGain = 0;  // GainBefore (bank 1), LastGain2 (bank 2)
  double RevertOffset = 0;
};

// Bank 1 pivots on the reference point (RefGain, RefOffset); a reference gain
// below 0.1 carries no usable pivot, so the present (GasGain, GasOffset) is
// taken instead.
ManualBank bank1(const CalibrationValues& values, double GainBefore, double OffsetBefore);
// Bank 2 pivots on its own idle gas time, kept as it was taken (when the
// bank-2 values were loaded or its offset moved), so gain moves do not drift
// it through the rounded offset.
ManualBank bank2(const CalibrationValues& values, double IdleGasTime2, double LastGain2,
                 double LastOffset2);

struct GainMove {
  bool accepted = false;  // false: the last accepted pair, to be shown and sent again
  double GasGain = 0;
  double GasOffset = 0;  // rounded to 2 decimals when accepted
};

// The gain slider at `sliderValue` (gain x 100): the gain limited to 0.10 to
// 3.95 and the offset that keeps the idle gas-side time; refused when that
// offset lies beyond ±6 ms.
GainMove moveGain(const ManualBank& bank, double sliderValue);

// The offset slider at `sliderValue` (offset x 100): the new offset and the
// idle gas-side time it gives, which later gain moves keep (bank 1 also moves
// its reference point to the present gain and offset).
struct OffsetMove {
  double GasOffset = 0;
  double IdleGasTime = 0;
};
OffsetMove moveOffset(const ManualBank& bank, double sliderValue);

// Slider positions for a value; a value beyond the slider's range leaves the
// slider at its end and the value as it is.
int gainSliderPosition(double gain);
int offsetSliderPosition(double offsetMs);

// Whole percent of the change from `atEntry` to `now`; empty when `atEntry`
// is 0 (the box shows "-----").
std::optional<double> changeSinceEntry(double now, double atEntry);

// A typed idle petrol time: the text as the box holds it on leaving, and the
// value it had. A second character "," reads the text with a decimal comma,
// "." (or a text shorter than two characters) with a point; any other text,
// and a time not above 0 or above 32.767 ms, keeps the old value.
struct TypedTime {
  double value = 0;
  bool changed = false;  // the value differs from the old one
};
TypedTime typedIdlePetrolTime(std::string_view text, double current);

}  // namespace calibration
