/*
 * Decides and prepares where the tool keeps its files. defaultFileLocations picks the folders from
 * the environment, shippedFilesOf finds the read-only support files, and prepareFileLocations
 * creates the folders and refreshes the system folder from the shipped files, copying each through
 * a private temporary that is renamed over the target. joinPath turns a backslash-separated name
 * into a path under a folder.
 */
#include "platform/core/file_locations.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/core/durable_files.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
fs::path fromEnv(const char* name, const fs::path& fallback) {
  const char* value = std::getenv(name);
  // An unset and an empty variable both fall back, so ECUTOOL_USER_FILES= does not point at the
  // current folder.
  return (value && *value) ? fs::path(value) : fallback;
}
// Whether `target` is a whole copy of `shipped`. A copy cut short by a full
// disk (by a version that copied in place) differs in size.
bool wholeCopy(const fs::path& shipped, const fs::path& target) {
  std::error_code ec;
  const auto size = fs::file_size(target, ec);
  // Any error from either size query counts as not whole; the last check catches a failing size of
  // the shipped file.
  return !ec && size == fs::file_size(shipped, ec) && !ec;
}

// Copies through a temporary, so that a copy cut short never stands under
// the file's name; an empty text, or what went wrong.
std::string copyWhole(const fs::path& shipped, const fs::path& target) {
  const fs::path temporary = privateTemporaryFor(target);
  std::error_code ec;
  fs::copy_file(shipped, temporary, fs::copy_options::overwrite_existing, ec);
  // A copy that reports success but comes out shorter is treated as a full disk, so the temporary
  // is removed and the target left untouched.
  if (!ec && !wholeCopy(shipped, temporary))
    ec = std::make_error_code(std::errc::no_space_on_device);
  if (!ec) fs::rename(temporary, target, ec);
  if (!ec) return {};
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return ec.message();
}

}  // namespace

FileLocations defaultFileLocations() {
  fs::path dataHome;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dataHome = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dataHome = fs::path(home) / ".local" / "share";
  } else {
    dataHome = fs::temp_directory_path();
  }
  const fs::path base = dataHome / "ecutool";
  // shippedFilesDir is left empty here.
  return {fromEnv("ECUTOOL_SYSTEM_FILES", base / "system"),
          fromEnv("ECUTOOL_USER_FILES", base / "user"),
          fromEnv("ECUTOOL_SCRATCH", fs::temp_directory_path() / "ecutool"),
          {}};
}

fs::path shippedFilesOf(const fs::path& programDir, const fs::path& installed) {
  const fs::path beside = programDir / "data" / "system";
  std::error_code ec;
  // A data/system folder beside the program, as in a build tree, wins over the installed location.
  if (fs::is_directory(beside, ec)) return beside;
  return (programDir / installed).lexically_normal();
}

std::string prepareFileLocations(const FileLocations& where, const fs::path& shipped,
                                 const std::vector<std::string>& rewrittenByTheTool) {
  std::error_code ec;
  for (const fs::path& dir : {where.systemFilesDir, where.userFilesDir, where.scratchDir}) {
    fs::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();
  }
  // With no shipped files there is nothing to copy, and that counts as success.
  if (shipped.empty() || !fs::is_directory(shipped)) return {};
  // Every file is tried; what failed is said once, in one message.
  std::string firstFailure;
  int failures = 0;
  // The error-code form ends the walk on an unreadable entry instead of throwing; that read error
  // is then reported on its own, ahead of any copy failures counted so far.
  for (const auto& entry : fs::recursive_directory_iterator(shipped, ec)) {
    const fs::path target = where.systemFilesDir / fs::relative(entry.path(), shipped);
    std::string failure;
    if (entry.is_directory()) {
      std::error_code made;
      if (fs::create_directories(target, made); made) failure = made.message();
    } else if (std::find(rewrittenByTheTool.begin(), rewrittenByTheTool.end(),
                         fs::relative(entry.path(), shipped).generic_string()) !=
               rewrittenByTheTool.end()) {
      // Its size tells nothing: the fitter's own choice is never replaced.
      std::error_code missing;
      // A saved language file holding the fitter's choice is kept even when its size differs from
      // the shipped one; it is copied only when absent.
      if (!fs::exists(target, missing)) failure = copyWhole(entry.path(), target);
    } else if (!wholeCopy(entry.path(), target)) {
      failure = copyWhole(entry.path(), target);
    }
    if (failure.empty()) continue;
    // Only the first failure's text is kept and later ones are counted: three failures give
    // "cannot install <first> (and 2 more files)".
    if (++failures == 1) firstFailure = target.string() + ": " + failure;
  }
  if (ec) return "cannot read the shipped files " + shipped.string() + ": " + ec.message();
  if (failures == 0) return {};
  return "cannot install " + firstFailure +
         (failures > 1 ? " (and " + std::to_string(failures - 1) + " more files)" : "");
}

fs::path joinPath(const fs::path& dir, const std::string& relative) {
  fs::path result = dir;
  std::string part;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped, so "maps//a.bin" and "\maps\a.bin" under /x both give
      // /x/maps/a.bin.
      if (!part.empty()) result /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) result /= part;
  return result;
}

}  // namespace platform
