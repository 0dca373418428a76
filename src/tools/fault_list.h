#pragma once

#include <array>
#include <string>
#include <vector>

#include "lang/language_state.h"

namespace tools {

// The fault texts (16 x word + bit) of every set bit of the fault words,
// DataTable words 7 to 10, in word and bit order; the fourth word counts
// only when the ECU's fault mode (ConfigBlock entry 57) is exactly 128.
std::vector<int> setFaults(const std::array<double, 42>& table, double faultMode);

// The text of fault `index`; a bit whose text is empty is named by number.
std::string faultText(const LanguageState& lang, int index);

}  // namespace tools
