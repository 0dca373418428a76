#pragma once

#include <filesystem>

namespace platform {

// Forces a written file's contents to the disk, so that a power cut after a
// rename cannot leave the name on an empty file.
bool syncFile(const std::filesystem::path& file);

// Forces a folder's entries (a file renamed into it) to the disk.
bool syncFolder(const std::filesystem::path& folder);

enum class Placed { Done, NameTaken, Failed };

// Gives `temporary` the name `file` only when no file has that name yet, in
// one step, so two programs writing into one folder never take the same name.
Placed placeNew(const std::filesystem::path& temporary, const std::filesystem::path& file);

// A name for a temporary beside `file` that no other writer, in this
// process or another, uses at the same time.
std::filesystem::path privateTemporaryFor(const std::filesystem::path& file);

}  // namespace platform
