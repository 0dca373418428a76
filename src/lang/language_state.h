#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The texts of the selected language.
struct LanguageState {
  static constexpr int kMessageCount = 72;
  // The tool's own messages follow the design's: entries 72 to 499.
  static constexpr int kToolMessageCount = 428;
  static constexpr int kFaultCount = 64;
  // At most this many languages fit in the language list.
  static constexpr int kMaxLanguages = 10;

  std::array<std::string, kMessageCount> MessageTable{};
  std::array<std::string, kToolMessageCount> ToolMessages{};
  std::uint8_t LanguageIndex = 0;

  // The names of "header.lng" as listed in Combo5 (without the closing "EOF").
  std::vector<std::string> LanguageNames;
  // The selected entry of LanguageNames; the language file is its name + ".lng".
  std::string LanguageName;

  // Texts kept from the language file for buttons that change caption.
  std::string StartText, StopText, CalibrateText;
  std::array<std::string, 3> InjectionTypeNames{};

  // One text per fault bit: 16 x fault word + bit.
  std::array<std::string, kFaultCount> FaultTexts{};

  // Set by the access code on the language page until the tool ends.
  bool ExpertView = false;

  // Entry n of the table (or of the tool's own messages after it), or an
  // empty text for an index outside both.
  const std::string& message(int n) const {
    static const std::string none;
    if (n >= 0 && n < kMessageCount) return MessageTable[n];
    if (n >= kMessageCount && n < kMessageCount + kToolMessageCount)
      return ToolMessages[n - kMessageCount];
    return none;
  }
};
