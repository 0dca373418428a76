#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/file_locations.h"

// What every fuzz target shares: the input as text and folders of its own.
namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Fresh system, user and scratch folders for this process, with the shipped
// support files as the program's own copy.
inline platform::FileLocations ownFolders(const std::string& target) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ecutool-fuzz-" + target + "-" + std::to_string(::getpid()));
  platform::FileLocations f{dir / "system", dir / "user", dir / "scratch", ECUTOOL_DATA_DIR};
  for (const auto& p : {f.systemFilesDir, f.userFilesDir, f.scratchDir})
    std::filesystem::create_directories(p);
  return f;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
