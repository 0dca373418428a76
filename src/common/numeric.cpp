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

std::string str(double value) {
  if (value == 0) return " 0";
  if (!std::isfinite(value))
    return std::isnan(value) ? " NaN" : value > 0 ? " Infinity" : "-Infinity";
  // 15 significant digits drop the binary noise of a decimal value; to_chars
  // keeps the point whatever the process locale says.
  char buffer[400];
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int decimals = std::max(0, 14 - magnitude);
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  std::string s(buffer, end);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s.front() == '-' ? s : " " + s;
}

std::string plainStr(double value) {
  const std::string s = str(value);
  return s.front() == ' ' ? s.substr(1) : s;
}

std::string timeText(double value) {
  const long long k = std::llround(round(value * 100));
  if (k % 10 != 0) return str(value);
  if (k % 100 != 0) return str(value) + "0";
  return str(value) + ",00";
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
