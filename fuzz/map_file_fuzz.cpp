// The road calibration's map files: the input split at its first NUL byte
// into the x file and the y file of each pair.
#include <algorithm>

#include "calibration/map_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::FileLocations folders = fuzz::ownFolders("map");
  const std::string all = fuzz::text(data, size);
  const std::size_t cut = std::min(all.find('\0'), all.size());
  const std::string x = all.substr(0, cut);
  const std::string y = cut < all.size() ? all.substr(cut + 1) : std::string();
  const auto& dir = folders.scratchDir;
  for (const auto& [xName, yName] :
       {std::pair{"petx.txt", "pety.txt"}, {"gasx.txt", "gasy.txt"}, {"petex.txt", "petey.txt"}}) {
    fuzz::writeFile(dir / xName, x);
    fuzz::writeFile(dir / yName, y);
  }
  for (auto pair :
       {calibration::MapPair::Petrol, calibration::MapPair::Gas, calibration::MapPair::Previous})
    (void)calibration::readMapPair(dir, pair);
  // The evening a run does before it appends, on the same bytes.
  calibration::MapFiles maps(dir);
  (void)maps.openForRun();
  maps.close();
  return 0;
}
