#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The folders serial programs keep their device locks in.
std::vector<std::filesystem::path> deviceLockFolders();

// The running process that holds `device` by a lock file ("LCK.." and the
// device's name below /dev, as serial programs and Qt write them, the
// process number first), as "process 1234 (minicom)"; empty when no lock
// names a running process.
std::string portLockHolder(const std::string& device,
                           const std::vector<std::filesystem::path>& lockFolders);

}  // namespace platform
