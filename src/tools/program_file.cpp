/*
 * Reads a program file into its 24000 bytes in sending order, or into a problem with its line.
 * loadProgramFile checks the file's kind and size, reads it whole and passes the text to
 * parseProgram. parseProgram checks each counted item as a byte and keeps those that sent() places
 * after the header and outside each group's kept-back items.
 */
#include "tools/program_file.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "common/text_file.h"

namespace tools {

namespace {

std::optional<std::uint8_t> byteOf(const std::string& item) {
  // Only blanks are skipped in front, but blanks and tabs behind, so a leading tab stays and fails
  // the digit check.
  const auto first = item.find_first_not_of(' ');
  const auto last = item.find_last_not_of(" \t");
  // An item of blanks and tabs only is no number either.
  if (first == std::string::npos || last == std::string::npos || last < first) return std::nullopt;
  const std::string digits = item.substr(first, last - first + 1);
  // Three digits at most keep stoi in range; a sign, a point or an inner blank fails.
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int v = std::stoi(digits);
  if (v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

// Whether item n (0-based) of the file is sent, rather than header or kept back.
bool sent(int n) {
  if (n < kHeaderItems) return false;
  // Item 40 is the first sent; items 1000 to 1019 are the first kept back, and item 1020 starts
  // group two.
  return (n - kHeaderItems) % (kGroupSentItems + kGroupSkippedItems) < kGroupSentItems;
}

}  // namespace

ProgramFile parseProgram(const std::string& text) {
  ProgramFile out;
  out.problem = ProgramFile::Problem::None;
  out.bytes.reserve(kProgramBytes);
  std::istringstream lines(text);
  std::string line;
  int items = 0;
  while (items < kProgramFileItems && std::getline(lines, line)) {
    ++out.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each line through the one field reader; an empty line is one empty item.
    FieldReader fields = FieldReader::fromText(line);
    std::vector<std::string> lineItems;
    while (auto item = fields.next()) lineItems.push_back(*item);
    if (lineItems.empty()) lineItems.emplace_back();
    for (const std::string& item : lineItems) {
      if (items == kProgramFileItems) break;
      const auto byte = byteOf(item);
      if (!byte) {
        out.problem = ProgramFile::Problem::NotAByte;
        // Bytes are emptied on any problem, so a bad file yields no bytes, only its line.
        out.bytes.clear();
        return out;
      }
      if (sent(items)) out.bytes.push_back(*byte);
      ++items;
    }
  }
  if (items < kProgramFileItems) {
    out.problem = ProgramFile::Problem::EndsEarly;
    out.bytes.clear();
  }
  return out;
}

ProgramFile loadProgramFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  if (size > kMaxProgramFileBytes) {
    ProgramFile tooLarge;
    tooLarge.problem = ProgramFile::Problem::TooLarge;
    return tooLarge;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {};
  return parseProgram(text.str());
}

}  // namespace tools
