#include "common/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace numeric {

double round(double value, int decimals) {
  // nearbyint rounds in the default mode: to nearest, ties to even.
  if (decimals == 0) return std::nearbyint(value);
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

std::string plainDecimal(double value, int significantDigits) {
  // The scientific form rounds once to the wanted digits and is short for
  // every double; the point is then moved by the exponent, so no fixed-size
  // buffer has to hold 300 zeros. to_chars ignores the process locale.
  char buffer[64];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                  std::chars_format::scientific, significantDigits - 1)
                        .ptr;
  std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t e = sci.find('e');
  const char* exponentText = sci.data() + e + 1;
  if (*exponentText == '+') ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, sci.data() + sci.size(), exponent);
  std::string digits(1, sci[0]);
  if (e > 2) digits.append(sci.substr(2, e - 2));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";

  std::string text;
  if (exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
    text = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return negative ? "-" + text : text;
}

std::string str(double value) {
  if (!std::isfinite(value))
    return std::isnan(value) ? " NaN" : value > 0 ? " Infinity" : "-Infinity";
  // 15 significant digits drop the binary noise of a decimal value.
  const std::string s = plainDecimal(value, 15);
  return s.front() == '-' ? s : " " + s;
}

std::string plainStr(double value) {
  const std::string s = str(value);
  return s.front() == ' ' ? s.substr(1) : s;
}

std::string timeText(double value) {
  // Every time gets exactly two decimals after a point, whole ones included.
  std::string s = str(round(value, 2));
  const std::size_t point = s.find('.');
  const std::size_t decimals = point == std::string::npos ? 0 : s.size() - point - 1;
  if (point == std::string::npos) s += '.';
  if (decimals < 2) s.append(2 - decimals, '0');
  return s;
}

double val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool point = false;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  if (!digits) return 0;
  double v = 0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return negative ? -v : v;
}

}  // namespace numeric
