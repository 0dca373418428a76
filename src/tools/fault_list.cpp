/*
 * Lists the bit numbers set in the ECU's fault words, and names each fault by its language text or
 * by its number.
 */
#include "tools/fault_list.h"

#include "calibration/data_table.h"
#include "lang/messages.h"

namespace tools {

namespace {
constexpr double kFourWordFaultMode = 128;
}

std::vector<int> setFaults(const std::array<double, 42>& table, double faultMode) {
  const int words = faultMode == kFourWordFaultMode ? 4 : 3;
  std::vector<int> faults;
  for (int w = 0; w < words; ++w) {
    auto v = static_cast<unsigned>(table[data_table::FirstFaultWord + w]);
    // v halves each step, so bit k of word w gives fault 16w+k; bit 3 of the second word is fault
    // 19.
    for (int k = 0; k < 16; ++k, v /= 2)
      if (v % 2 == 1) faults.push_back(16 * w + k);
  }
  return faults;
}

std::string faultText(const LanguageState& lang, int index) {
  const std::string& text = lang.FaultTexts[index];
  if (!text.empty()) return text;
  return lang.message(msg::kFaultNumbered) + " " + std::to_string(index);
}

}  // namespace tools
