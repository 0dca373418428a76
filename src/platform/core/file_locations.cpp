#include "platform/core/file_locations.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {
fs::path fromEnv(const char* name, const fs::path& fallback) {
  const char* value = std::getenv(name);
  return (value && *value) ? fs::path(value) : fallback;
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
  return {fromEnv("ECUTOOL_SYSTEM_FILES", base / "system"),
          fromEnv("ECUTOOL_USER_FILES", base / "user"),
          fromEnv("ECUTOOL_SCRATCH", fs::temp_directory_path() / "ecutool"),
          {}};
}

fs::path shippedFilesOf(const fs::path& programDir, const fs::path& installed) {
  const fs::path beside = programDir / "data" / "system";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  return (programDir / installed).lexically_normal();
}

std::string prepareFileLocations(const FileLocations& where, const fs::path& shipped) {
  std::error_code ec;
  for (const fs::path& dir : {where.systemFilesDir, where.userFilesDir, where.scratchDir}) {
    fs::create_directories(dir, ec);
    if (ec) return "cannot create folder " + dir.string() + ": " + ec.message();
  }
  if (shipped.empty() || !fs::is_directory(shipped)) return {};
  for (const auto& entry : fs::recursive_directory_iterator(shipped, ec)) {
    const fs::path target = where.systemFilesDir / fs::relative(entry.path(), shipped);
    if (entry.is_directory()) {
      fs::create_directories(target, ec);
    } else if (!fs::exists(target)) {
      fs::copy_file(entry.path(), target, ec);
    }
    if (ec) return "cannot install " + target.string() + ": " + ec.message();
  }
  return {};
}

fs::path joinPath(const fs::path& dir, const std::string& relative) {
  fs::path result = dir;
  std::string part;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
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
