#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Layout of a program file: a header of 40 items, then 25 groups of 960
// items sent (two blocks of 480) and 20 items kept back; 24540 items in all,
// anything after them unused.
inline constexpr int kHeaderItems = 40;
inline constexpr int kGroups = 25;
inline constexpr int kGroupSentItems = 960;
inline constexpr int kGroupSkippedItems = 20;
inline constexpr int kBlockBytes = 480;
inline constexpr int kProgramBlocks = 50;
inline constexpr int kProgramFileItems =
    kHeaderItems + kGroups * (kGroupSentItems + kGroupSkippedItems);
inline constexpr int kProgramBytes = kGroups * kGroupSentItems;
// Far more than any program file (24540 items of at most five characters
// with their line end, and room for trailing items nobody reads): a larger
// file is refused before it is read.
inline constexpr std::uintmax_t kMaxProgramFileBytes = 4u << 20;

// A program file read whole before anything is sent: its 24000 bytes in
// sending order, or why it cannot be used and on which line.
struct ProgramFile {
  enum class Problem { None, Unreadable, TooLarge, EndsEarly, NotAByte };
  Problem problem = Problem::Unreadable;
  int line = 0;  // 1-based line of the bad item, or the last line of a short file
  std::vector<std::uint8_t> bytes;
};

// Every item (one per line or separated by commas) must be a whole number
// 0 to 255; the header and the kept-back items are checked too.
ProgramFile parseProgram(const std::string& text);
// Only a regular file is opened (a pipe or a device would hold the tool),
// and only one no larger than kMaxProgramFileBytes is read.
ProgramFile loadProgramFile(const std::filesystem::path& file);

}  // namespace tools
