/*
 * Picks the program folder for an ECU's cylinder mask and version code, tests whether a chosen
 * file sits in an allowed folder, and chooses the notice shown before an update.
 */
#include "tools/program_folders.h"

#include <algorithm>
#include <cctype>

#include "lang/messages.h"

namespace tools {

std::optional<std::string> programFolder(double cylinderMask, double versionCode) {
  const bool known = versionCode == 1 || versionCode == 2 || versionCode == 3;
  // A mask of 15 with code 1 gets no folder; masks 63 and 255 take codes 1 to 3.
  if (cylinderMask == 15 && (versionCode == 2 || versionCode == 3)) return kProgramFolders[0];
  if (cylinderMask == 63 && known) return kProgramFolders[1];
  if (cylinderMask == 255 && known) return kProgramFolders[2];
  return std::nullopt;
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool inProgramFolder(const std::filesystem::path& file, const std::vector<std::string>& folders) {
  std::error_code ec;
  // Links and ".." are resolved first, so the folder compared is the one that holds the file; a
  // failure counts as outside.
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const std::string folder = real.parent_path().filename().string();
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& name) { return sameName(folder, name); });
}

VersionNotice versionNotice(double versionCode) {
  // Not the no-program notice ("ECU RESET loads it"): ECU RESET is running.
  if (versionCode == 2) return {"  ECU VERSION 2.01  , ", msg::kVersion202Notice, false};
  if (versionCode == 3) return {"  ECU VERSION 2.02  , ", msg::kVersion202Notice, false};
  // Every code from 4 up ends the update after its notice.
  if (versionCode >= 4) return {"  ECU VERSION 2.03  , ", msg::kVersion203Notice, true};
  return {};
}

}  // namespace tools
