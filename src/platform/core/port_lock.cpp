/*
 * Finds which running process holds a serial device through a lock file. The device path becomes a
 * lock name, each lock folder is tried in turn for that file, its first line is read as a process
 * number, and /proc tells whether that process still runs and what it is called. The first live
 * holder found is the answer.
 */
#include "platform/core/port_lock.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// "/dev/ttyUSB0" -> "LCK..ttyUSB0", "/dev/pts/5" -> "LCK..pts_5".
std::string lockNameOf(const std::string& device) {
  const std::string dev = "/dev/";
  std::string name = device.starts_with(dev) ? device.substr(dev.size()) : device;
  for (char& c : name)
    if (c == '/') c = '_';
  return "LCK.." + name;
}

std::string firstLineOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::vector<fs::path> deviceLockFolders() {
  return {"/run/lock",       "/var/lock",  "/var/spool/locks",
          "/var/spool/uucp", "/etc/locks", fs::temp_directory_path()};
}

std::string portLockHolder(const std::string& device, const std::vector<fs::path>& lockFolders) {
  const std::string name = lockNameOf(device);
  for (const fs::path& folder : lockFolders) {
    std::string line = firstLineOf(folder / name);
    const std::size_t start = line.find_first_not_of(' ');
    // A missing or unreadable lock file gives an empty line, which, like an all-space one, is
    // skipped.
    if (start == std::string::npos) continue;
    int pid = 0;
    const auto [end, error] = std::from_chars(line.data() + start, line.data() + line.size(), pid);
    // Only leading spaces are skipped and text after the number is ignored, so "  1234" and "1234
    // x" both give 1234.
    if (error != std::errc() || pid <= 0) continue;
    // A lock left by a process that has ended holds nothing.
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    std::error_code ec;
    if (!fs::exists(process, ec)) continue;
    std::string program = firstLineOf(process / "comm");
    // The name comes from /proc/<pid>/comm; without it only the number is shown, as "process
    // 1234".
    return "process " + std::to_string(pid) + (program.empty() ? "" : " (" + program + ")");
  }
  return {};
}

}  // namespace platform
