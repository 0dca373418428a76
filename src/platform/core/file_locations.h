#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where the tool keeps its files on this machine.
struct FileLocations {
  std::filesystem::path systemFilesDir;  // support files; the tool also writes here
  std::filesystem::path userFilesDir;    // the fitter's calibration files
  std::filesystem::path scratchDir;      // temporary files of the read-back check
  // The support files as the program ships them, beside its binary; read
  // only, so a broken copy in the system folder can always be replaced.
  std::filesystem::path shippedFilesDir;
};

// Defaults under the user's data directory ($XDG_DATA_HOME or ~/.local/share),
// each overridable: ECUTOOL_SYSTEM_FILES, ECUTOOL_USER_FILES, ECUTOOL_SCRATCH.
FileLocations defaultFileLocations();

// Creates the folders and copies every shipped support file that is not
// there yet, or whose copy differs from it in size (cut short by a full
// disk), each through a temporary; other files already present (edited
// maps) are kept, and so are the files named in `rewrittenByTheTool` (the
// saved language choice), which are copied only where missing. Returns an
// empty text on success, else what went wrong, once for all files that
// failed.
std::string prepareFileLocations(const FileLocations& where,
                                 const std::filesystem::path& shippedSystemFiles,
                                 const std::vector<std::string>& rewrittenByTheTool = {});

// The shipped support files of a program in `programDir`: beside it in the
// build tree (data/system), else where an installation put them,
// `installed` being relative to the program's folder.
std::filesystem::path shippedFilesOf(const std::filesystem::path& programDir,
                                     const std::filesystem::path& installed);

// Builds a path from a folder and a name written with backslashes.
std::filesystem::path joinPath(const std::filesystem::path& dir, const std::string& relative);

}  // namespace platform
