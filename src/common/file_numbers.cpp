/*
 * Reads numbers from the tool's files strictly. number trims blanks, drops one leading plus, and
 * checks that only digits and at most one point follow an optional minus. Only then does it let
 * from_chars convert the text. whole narrows that to a whole value within a range.
 */
#include "common/file_numbers.h"

#include <charconv>
#include <cmath>

namespace file_numbers {

std::optional<double> number(const std::string& item) {
  const std::size_t first = item.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = item.find_last_not_of(" \t");
  std::string text = item.substr(first, last - first + 1);
  // text is never empty here, because trimming kept at least one non-blank character.
  if (text[0] == '+') text.erase(0, 1);
  const std::size_t body = text.starts_with('-') ? 1 : 0;
  bool digit = false, point = false;
  for (std::size_t i = body; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9')
      digit = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  // A lone sign or point, such as "-" or ".", has no digit and is rejected.
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<unsigned> whole(const std::string& item, unsigned max) {
  const std::optional<double> value = number(item);
  // With max 5, "2.5" fails the floor test and "7" fails the range test.
  if (!value || *value < 0 || *value > max || std::floor(*value) != *value) return std::nullopt;
  return static_cast<unsigned>(*value);
}

}  // namespace file_numbers
