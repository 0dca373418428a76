/*
 * Puts files on disk durably and under a name no other writer holds: syncFile and syncFolder open
 * a path only to fsync it, placeNew moves a finished temporary onto a free name in one step, and
 * privateTemporaryFor builds that temporary's name.
 */
#include "platform/core/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

namespace {

bool syncPath(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // Close runs even when fsync failed, so the descriptor is not left open, and both must succeed
  // for true.
  return ::close(fd) == 0 && synced;
}

}  // namespace

bool syncFile(const std::filesystem::path& file) {
  return syncPath(file, O_RDONLY);
}

bool syncFolder(const std::filesystem::path& folder) {
  // An empty folder, as parent_path() gives for a bare file name, is taken as the current folder.
  return syncPath(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

Placed placeNew(const std::filesystem::path& temporary, const std::filesystem::path& file) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0)
    return Placed::Done;
  if (errno == EEXIST) return Placed::NameTaken;
  // EINVAL and ENOSYS are taken to mean the no-replace rename is unsupported; any other error is
  // final.
  if (errno != EINVAL && errno != ENOSYS) return Placed::Failed;
  // A file system without the no-replace rename: a hard link is just as
  // exclusive.
  if (::link(temporary.c_str(), file.c_str()) != 0)
    return errno == EEXIST ? Placed::NameTaken : Placed::Failed;
  ::unlink(temporary.c_str());
  return Placed::Done;
}

std::filesystem::path privateTemporaryFor(const std::filesystem::path& file) {
  static std::atomic<unsigned> made{0};
  std::filesystem::path temporary = file;
  // The process id separates processes and the counter separates calls in this process: the third
  // call in process 4200 for data.bin gives data.bin.4200-3.tmp.
  temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".tmp";
  return temporary;
}

}  // namespace platform
