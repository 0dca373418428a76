#pragma once

#include <string>
#include <string_view>

// Number rules of the whole program: one rounding, one way to show a number,
// one way to read a typed one.
namespace numeric {

// To nearest, ties to even, at `decimals` places (0: a whole number).
double round(double value, int decimals = 0);

// A finite number in plain decimal with a point: rounded to
// `significantDigits`, no exponent, no trailing zeros, no sign on zero
// (1.5e-7 at 7 digits -> "0.00000015", -2e20 -> "-200000000000000000000").
std::string plainDecimal(double value, int significantDigits);

// A number as boxes show it: point as decimal separator, shortest form, and a
// leading blank for values of zero and more (12 -> " 12", -2 -> "-2").
std::string str(double value);

// A number as the settings pages show it: as `str` without the leading blank
// (12 -> "12", 0.5 -> "0.5", -2 -> "-2").
std::string plainStr(double value);

// A time rounded to 2 decimals, always with two decimals after a point:
// 3.25 -> " 3.25", 3.5 -> " 3.50", 3 -> " 3.00".
std::string timeText(double value);

// Reads plain numeric text with a point: leading blanks are skipped, reading
// stops at the first character that cannot continue the number, and a text
// that does not start with a number gives 0 ("0,7" -> 0, "12abc" -> 12).
double val(std::string_view text);

}  // namespace numeric
