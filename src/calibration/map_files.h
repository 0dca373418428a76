#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"

// The road calibration's map files: petrol map ("petx.txt", "pety.txt"), gas
// map ("gasx.txt", "gasy.txt") and the previous petrol map ("petex.txt",
// "petey.txt"), one number per line; line k of an x file and of its y file
// form one point (MAP in mbar, petrol time in ms).
namespace calibration {

struct MapPoint {
  double x = 0;
  double y = 0;
};

enum class MapPair { Petrol, Gas, Previous };

// The x and y file names of a pair.
struct MapFileNames {
  const char* x;
  const char* y;
};
MapFileNames mapFileNames(MapPair pair);

class MapFiles {
 public:
  explicit MapFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The petrol map opened for appending (created if missing), the gas map
  // emptied; false when any of them could not be opened (all closed then).
  // A petrol pair left torn by a crash (one file a line longer, or a line
  // cut short) is first cut back to its whole points.
  bool openForRun();
  bool isOpen() const { return open_; }
  void close();

  // One point appended to the petrol or gas map, both lines on the disk
  // before it returns; false when the files are not open or the write
  // failed (all closed then, so no half pair follows).
  bool append(bool petrol, const MapPoint& p);

  // The points of a pair, until either file ends (an unpaired last line is
  // dropped) or an item is no number; none when a file is missing.
  std::vector<MapPoint> read(MapPair pair) const;

  // Both maps emptied and open again for the run.
  bool deleteMaps();
  // The gas map emptied; both open again for the run.
  bool deleteGasMap() { return openForRun(); }

  // The petrol map becomes the previous map, each file renamed over its
  // predecessor; false when that failed.
  bool rotate();

 private:
  std::filesystem::path file(const char* name) const { return folder_ / name; }

  std::filesystem::path folder_;
  bool open_ = false;
  std::optional<FieldWriter> petrolX_, petrolY_, gasX_, gasY_;
};

}  // namespace calibration
