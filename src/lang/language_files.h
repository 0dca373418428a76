#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"

namespace lang {

inline constexpr const char* kHeaderFile = "header.lng";
inline constexpr const char* kStatusFile = "status.lng";
// The language whose shipped file stands in when the selected one cannot be used.
inline constexpr const char* kShippedLanguageFile = "Turkish.lng";

// Items of a language file: 164 slots, then the 72 messages. The tool's own
// messages (entries 72 and up) may follow; a file without them still loads.
inline constexpr int kSlotCount = 164;
inline constexpr int kLanguageFileItems = 236;

// The first items of a text file, read with the field rule.
struct ItemsRead {
  enum class [[nodiscard]] Status { Complete, Unreadable, Short };
  Status status = Status::Unreadable;
  std::vector<std::string> items;  // all that were read; `count` of them when Complete
};
ItemsRead readItems(const std::filesystem::path& file, int count);
// The items after the first `skip` of a file, at most `count`; fewer (or
// none) where the file ends early or cannot be read.
std::vector<std::string> readItemsAfter(const std::filesystem::path& file, int skip, int count);

// The language list of "header.lng": the first item always, then every item
// up to an "EOF" in any letter case, at most `maxNames` names.
struct LanguageList {
  enum class End { Eof, FileEnd, TooMany };
  std::vector<std::string> names;
  End end = End::FileEnd;
};
// `afterEachRead` runs after every item read past the first.
LanguageList readLanguageList(FieldReader& in, int maxNames,
                              const std::function<void()>& afterEachRead);

// Whether a name of "header.lng" can name a language file in the system
// folder: not empty, no path separator, no "..", no NUL or control character.
bool isPlainLanguageName(const std::string& name);

// The number of "status.lng": a whole number from 0 to 255, blanks around it
// allowed; anything else is no number.
std::optional<std::uint8_t> parseLanguageIndex(const std::string& item);

// The fault-text file of a language index: Turkish, English, German, and
// English for every language after them.
std::string faultFileName(int languageIndex);

// The warning about a wrong support file. No language text may exist then, so
// it is one English sentence: which file, what is wrong, what was expected.
std::string fileProblemText(const std::filesystem::path& file, const std::string& found,
                            const std::string& expected);

// Compares two 8-bit texts, ignoring the case of the letters A to Z.
bool equalsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace lang
