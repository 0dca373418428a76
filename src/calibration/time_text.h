#pragma once

#include <string>

// Times on the calibration screen: always two decimals, with a point.
namespace calibration {

// A box of the calibration screen with no reading to show.
inline constexpr const char* kNoReading = "-----";

// The time rounded to 2 decimals: 3.25 -> " 3.25", 3.5 -> " 3.50",
// 3 -> " 3.00", -1.5 -> "-1.50".
std::string twoDecimalTime(double ms);

}  // namespace calibration
