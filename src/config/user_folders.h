#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The fitter's calibration files: three levels of folders under the user
// files folder and the ".clb" files in the third. Names here are UTF-8, as
// the file system holds them.
namespace user_folders {

inline constexpr const char* kExtension = ".clb";

// Whether a typed folder or file name stays a single name inside its folder:
// not empty, no path separator, drive colon, wildcard or other character a
// file system refuses, not "." or "..", no trailing blank or point (dropped
// by some file systems), no device name, and not longer than a name may be.
bool usableName(const std::string& name);

// Names compared as the fitter's file system does: letter case ignored
// (Latin, Turkish, Greek and Cyrillic letters).
bool sameName(const std::string& a, const std::string& b);

// The entry of `folder` named `name` with letter case ignored, as the folder
// spells it; nothing when there is none or the folder cannot be listed.
std::optional<std::string> existingEntry(const std::filesystem::path& folder,
                                         const std::string& name);

// The folders inside `folder`, sorted with letter case ignored; empty when it
// cannot be listed.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

// The calibration files of `folder` without their extension, sorted; other
// files and names that would be empty without the extension are left out.
std::vector<std::string> calibrationNames(const std::filesystem::path& folder);

// Whether the name ends in ".clb", letter case ignored.
bool hasExtension(const std::string& name);

}  // namespace user_folders
