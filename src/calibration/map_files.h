#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "config/file_problem.h"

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

class MapFiles {
 public:
  explicit MapFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The petrol map opened for appending (created if missing), the gas map
  // emptied; false when any of them could not be opened (all closed then).
  bool openForRun();
  bool isOpen() const { return open_; }
  void close();

  // One point appended to the petrol or gas map, both lines on the disk
  // before it returns; false when the files are not open or the write
  // failed (all closed then, so no half pair follows).
  bool append(bool petrol, const MapPoint& p);

  // The points of a pair, until either file ends or an item is no number;
  // none when a file is missing.
  std::vector<MapPoint> read(MapPair pair) const;
  // The points up to the first item that is no number, and that item's
  // file and line.
  struct Checked {
    std::vector<MapPoint> points;
    std::optional<std::pair<FileProblem, std::filesystem::path>> problem;
  };
  Checked readChecked(MapPair pair) const;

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
  std::ofstream petrolX_, petrolY_, gasX_, gasY_;
};

}  // namespace calibration
