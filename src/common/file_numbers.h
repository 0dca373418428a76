#pragma once

#include <optional>
#include <string>

// Numbers as the tool's files hold them (calibration, default and map
// files): decimal digits with an optional sign and a point, blanks around
// them ignored; anything else (a comma decimal, an exponent, letters) is no
// number.
namespace file_numbers {

std::optional<double> number(const std::string& item);
// A whole number from 0 to `max`, else nothing.
std::optional<unsigned> whole(const std::string& item, unsigned max);

}  // namespace file_numbers
