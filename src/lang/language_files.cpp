/*
 * Reads and checks the item files of the language subsystem. readItems pulls fields from a
 * FieldReader until it has the count asked for and reports unreadable, short or complete;
 * readItemsAfter takes a slice of its result. The rest check or build values: header.lng names,
 * the status.lng index, fault file names and the English problem sentence.
 */
#include "lang/language_files.h"

#include <algorithm>

#include "common/codepage.h"

namespace lang {

namespace {

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

ItemsRead readItems(const std::filesystem::path& file, int count) {
  FieldReader in(file);
  ItemsRead result;
  if (!in.ok()) return result;
  // Reading stops at `count`, so later items in the file are never read.
  while (static_cast<int>(result.items.size()) < count) {
    std::optional<std::string> item = in.next();
    if (!item) {
      result.status = ItemsRead::Status::Short;
      return result;
    }
    result.items.push_back(std::move(*item));
  }
  result.status = ItemsRead::Status::Complete;
  return result;
}

std::vector<std::string> readItemsAfter(const std::filesystem::path& file, int skip, int count) {
  ItemsRead read = readItems(file, skip + count);
  // e.g. a file of exactly 236 items with skip 236 gives an empty result, not an error.
  if (static_cast<int>(read.items.size()) <= skip) return {};
  return {std::make_move_iterator(read.items.begin() + skip),
          std::make_move_iterator(read.items.end())};
}

LanguageList readLanguageList(FieldReader& in, int maxNames,
                              const std::function<void()>& afterEachRead) {
  LanguageList list;
  // An empty file gives no names with the default End::FileEnd.
  std::optional<std::string> item = in.next();
  if (!item) return list;
  list.names.push_back(std::move(*item));
  for (;;) {
    item = in.next();
    afterEachRead();
    if (!item) {
      list.end = LanguageList::End::FileEnd;
      return list;
    }
    if (equalsIgnoringCase(*item, "EOF")) {
      list.end = LanguageList::End::Eof;
      return list;
    }
    // Checked before adding: with maxNames 10, an eleventh non-EOF item yields TooMany and is not
    // kept.
    if (static_cast<int>(list.names.size()) == maxNames) {
      list.end = LanguageList::End::TooMany;
      return list;
    }
    list.names.push_back(std::move(*item));
  }
}

bool isPlainLanguageName(const std::string& name) {
  const auto isControl = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  };
  // ".." anywhere is refused, even inside a name such as "a..b".
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos && std::none_of(name.begin(), name.end(), isControl);
}

std::optional<std::uint8_t> parseLanguageIndex(const std::string& item) {
  const auto first = item.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = item.find_last_not_of(" \t");
  const std::string digits = item.substr(first, last - first + 1);
  // At most three digits, so stoi cannot overflow; a sign or inner blank is refused.
  if (digits.size() > 3 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int value = std::stoi(digits);
  // e.g. "256" passes the digit check but is refused here.
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::string faultFileName(int languageIndex) {
  switch (languageIndex) {
    case 0:
      return "arizatr.mil";
    case 2:
      return "arizaal.mil";
    default:
      return "arizaen.mil";
  }
}

std::string fileProblemText(const std::filesystem::path& file, const std::string& found,
                            const std::string& expected) {
  return "The file \"" + fromUtf8(file.string()) + "\" " + found + "; expected " + expected + ".";
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace lang
