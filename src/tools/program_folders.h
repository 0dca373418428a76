#pragma once

#include <array>
#include <optional>
#include <string>

namespace tools {

// The program folders of the support files, one per cylinder count.
inline constexpr std::array<const char*, 3> kProgramFolders = {"TIP4", "TIP6", "TIP8"};

// The folder of the programs that fit an ECU with this cylinder mask
// (ConfigBlock entry 79) and program version code (DataTable word 14), if any.
std::optional<std::string> programFolder(double cylinderMask, double versionCode);

// The notice shown before an update: the version's own text and the message
// entry that follows it; `ends` when no update is offered for that version.
struct VersionNotice {
  std::string version;  // empty: no notice
  int messageEntry = -1;
  bool ends = false;
};
VersionNotice versionNotice(double versionCode);

}  // namespace tools
