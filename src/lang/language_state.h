#pragma once

#include <array>
#include <cstdint>
#include <string>

// The texts of the selected language.
struct LanguageState {
  static constexpr int kMessageCount = 72;
  std::array<std::string, kMessageCount> MessageTable{};
  std::uint8_t LanguageIndex = 0;

  // Entry n of the table, or an empty text for an index outside it.
  const std::string& message(int n) const {
    static const std::string none;
    return (n >= 0 && n < kMessageCount) ? MessageTable[n] : none;
  }
};
