#include "tools/program_folders.h"

#include "lang/messages.h"

namespace tools {

std::optional<std::string> programFolder(double cylinderMask, double versionCode) {
  const bool known = versionCode == 1 || versionCode == 2 || versionCode == 3;
  if (cylinderMask == 15 && (versionCode == 2 || versionCode == 3)) return kProgramFolders[0];
  if (cylinderMask == 63 && known) return kProgramFolders[1];
  if (cylinderMask == 255 && known) return kProgramFolders[2];
  return std::nullopt;
}

VersionNotice versionNotice(double versionCode) {
  if (versionCode == 2) return {"  ECU VERSION 2.01  , ", msg::kNoProgram, false};
  if (versionCode == 3) return {"  ECU VERSION 2.02  , ", msg::kVersion202Notice, false};
  if (versionCode >= 4) return {"  ECU VERSION 2.03  , ", msg::kVersion203Notice, true};
  return {};
}

}  // namespace tools
