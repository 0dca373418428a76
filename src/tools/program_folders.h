#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The program folders of the support files, one per cylinder count.
inline constexpr std::array<const char*, 3> kProgramFolders = {"TIP4", "TIP6", "TIP8"};

// The folder of the programs that fit an ECU with this cylinder mask
// (ConfigBlock entry 79) and program version code (DataTable word 14), if any.
std::optional<std::string> programFolder(double cylinderMask, double versionCode);

// Whether `file` lies directly in a folder named as one of the program
// folders `folders` (TIP4, ...): the copied support files, the installed
// ones or a copy of them elsewhere alike, however the path names it (links,
// "..", letter case of the folder).
bool inProgramFolder(const std::filesystem::path& file, const std::vector<std::string>& folders);

// The notice shown before an update: the version's own text and the message
// entry that follows it; `ends` when no update is offered for that version.
struct VersionNotice {
  std::string version;  // empty: no notice
  int messageEntry = -1;
  bool ends = false;
};
VersionNotice versionNotice(double versionCode);

}  // namespace tools
