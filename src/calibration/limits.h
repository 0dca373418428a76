#pragma once

// The ranges the calibration keeps gains and offsets in.
namespace calibration {

inline constexpr double kMinGain = 0.1;
inline constexpr double kMaxGain = 3.95;
// The automatic calibration may move the offset this far (ms) ...
inline constexpr double kMaxAutomaticOffset = 10;
// ... the sliders and the road steps only this far.
inline constexpr double kMaxManualOffset = 6;
// One step of the road page's gain and offset (ms) buttons.
inline constexpr double kRoadGainStep = 0.01;
inline constexpr double kRoadOffsetStep = 0.05;

// A gain within kMinGain to kMaxGain; one that is not a number becomes kMaxGain.
double limitGain(double gain);

// An offset within ±kMaxAutomaticOffset.
double limitAutomaticOffset(double offsetMs);

}  // namespace calibration
