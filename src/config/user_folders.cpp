/*
 * Checks, compares and lists the names of the fitter's calibration folders and files. Names are
 * UTF-8 byte strings: nextChar decodes them one character at a time, and folded maps each
 * character to a single lower-case form, so foldedName gives the string that sameName,
 * existingEntry and the sort all compare. The two listing functions share one directory walk that
 * filters the entries and then sorts them by that fold, with byte order breaking ties.
 */
#include "config/user_folders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace user_folders {

namespace fs = std::filesystem;

namespace {

// A name longer than this many bytes is refused by common file systems.
constexpr std::size_t kLongestName = 255;

// Reads one UTF-8 character at `i`; a byte that starts no valid character
// stands for itself.
char32_t nextChar(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  // The lead byte gives the count of continuation bytes: 0xC0 to 0xDF has one, 0xE0 to 0xEF two,
  // and 0xF0 and up three; ASCII and lone continuation bytes have none.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // A sequence cut short by the end of the string is not decoded; with two extra bytes at i,
  // position i + 2 must still lie inside the string.
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return lead;
  }
  // Only the payload bits of the lead byte are kept: for C3 A9 this gives 0x03, and the loop then
  // makes 0x03 << 6 | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // A byte that is not of the form 10xxxxxx makes the lead byte stand for itself, and the next
    // byte is read afresh.
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

// The lower-case letter of `c` for the scripts the tool's languages use;
// dotted and dotless i are one letter.
char32_t folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // With A..Z mapped above, I, i, U+0130 and U+0131 all fold to ASCII i, so the four Turkish forms
  // compare equal.
  if (c == 0x130 || c == 0x131) return U'i';
  // Latin-1 capitals À to Þ; 0xD7, the multiplication sign, has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Capitals and small letters alternate here, with the capital on the even code point in
    // 0x100..0x137 and 0x14A..0x177 and on the odd one in 0x139..0x148 and 0x179..0x17E. For
    // example, 0x15E folds to 0x15F, while 0x138 and 0x178 stay as they are.
    const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenUpper && c % 2 == 0) return c + 1;
    if (oddUpper && c % 2 == 1) return c + 1;
    return c;
  }
  // Greek capitals; 0x3A2 holds no letter, and final sigma below folds onto ordinary sigma.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c == 0x3C2) return 0x3C3;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  // Cyrillic capitals 0x400..0x40F lie 80 below their small letters.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u32string foldedName(const std::string& name) {
  std::u32string out;
  for (std::size_t i = 0; i < name.size();) out.push_back(folded(nextChar(name, i)));
  return out;
}

bool isDeviceName(const std::string& name) {
  // Only the part before the first point counts, so "con.txt" and "Com1.backup" are refused like
  // "CON" and "COM1", while COM0 and COM10 are not.
  std::string stem = name.substr(0, name.find('.'));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
  if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
  const std::u32string fa = foldedName(a), fb = foldedName(b);
  // Names that fold alike are ordered by their bytes, so "abc" and "ABC" always sort the same way.
  return fa != fb ? fa < fb : a < b;
}

// The entries of `folder` that `keep` accepts, by name, sorted.
template <typename Keep>
std::vector<std::string> entries(const fs::path& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The folder's own entries are no names of the fitter's.
    if (name == "." || name == "..") continue;
    if (keep(*it, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), lessIgnoringCase);
  return names;
}

}  // namespace

bool usableName(const std::string& name) {
  // The length is counted in bytes, not in characters.
  if (name.empty() || name.size() > kLongestName) return false;
  if (name == "." || name == "..") return false;
  // Bytes below 0x20 are control characters; every byte of a multi-byte UTF-8 character is 0x80 or
  // above and passes.
  for (unsigned char c : name)
    if (c < 0x20 ||
        std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  if (name.back() == ' ' || name.back() == '.') return false;
  return !isDeviceName(name);
}

bool sameName(const std::string& a, const std::string& b) {
  return foldedName(a) == foldedName(b);
}

std::optional<std::string> existingEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // The exact spelling first: on a case-sensitive system it is the one meant.
  if (fs::exists(folder / name, ec)) return name;
  // Next the folder is scanned, and the first entry that folds alike is returned in its own
  // spelling; a folder that cannot be listed ends the loop at once.
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (sameName(entry, name)) return entry;
  }
  return std::nullopt;
}

std::vector<std::string> folderNames(const fs::path& folder) {
  return entries(folder, [](const fs::directory_entry& e, const std::string&) {
    std::error_code ec;
    // An entry whose kind cannot be read is not counted as a folder.
    return e.is_directory(ec);
  });
}

bool hasExtension(const std::string& name) {
  const std::string_view ext(kExtension);
  // Only the last four bytes are compared, so "Golf.CLB" and "golf.clb" both qualify.
  return name.size() >= ext.size() &&
         sameName(name.substr(name.size() - ext.size()), std::string(ext));
}

std::vector<std::string> calibrationNames(const fs::path& folder) {
  constexpr std::size_t extLength = std::string_view(kExtension).size();
  std::vector<std::string> names =
      entries(folder, [](const fs::directory_entry& e, const std::string& name) {
        std::error_code ec;
        // The name must be longer than the extension so that at least one byte is left after
        // cutting; a file named just ".clb" is skipped.
        return e.is_regular_file(ec) && name.size() > extLength && hasExtension(name);
      });
  // The sort ran on the full names; cutting the last extLength bytes turns "Golf.CLB" into "Golf",
  // whatever the case of the extension.
  for (std::string& name : names) name.resize(name.size() - extLength);
  return names;
}

}  // namespace user_folders
