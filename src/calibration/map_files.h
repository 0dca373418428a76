#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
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

// A map file that cannot be taken as it is, and where.
struct MapFileFault {
  enum class Kind {
    // A line that is no number (`line` names it).
    NotANumber,
    // The x file and its y file no longer belong together: they differ by
    // more than the one line an interrupted point leaves (`line` is the first
    // line that has no partner); `file` is the longer one.
    Torn,
    // The file is there but cannot be read.
    Unreadable,
  };
  Kind kind = Kind::NotANumber;
  std::string file;
  int line = 0;
};

// The points of a pair, or why they cannot be trusted.
using MapRead = std::variant<std::vector<MapPoint>, MapFileFault>;

// The x and y file names of a pair.
struct MapFileNames {
  const char* x;
  const char* y;
};
MapFileNames mapFileNames(MapPair pair);

// The one reading of a pair in `folder`, for the plots, the fit and the
// report. Only lines with their line end count: a last line cut short is a
// write the tool did not finish. Each point is written x first, so an x file
// one line longer than its y file holds a point whose y never came; that
// point is left out. Any other difference, or a line that is no number, is
// a fault naming the file and the line. A missing pair is an empty map.
MapRead readMapPair(const std::filesystem::path& folder, MapPair pair);

// What opening the maps for a run found.
struct MapOpening {
  bool open = false;
  // The petrol map is damaged: it is left as it is and nothing is added to it.
  std::optional<MapFileFault> damage;
};

class MapFiles {
 public:
  explicit MapFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The petrol map opened for appending (created if missing), the gas map
  // emptied; not open when any of them could not be opened or the petrol map
  // is damaged (all closed then). A point a crash left unfinished in the
  // petrol map is first cut away, so the next point pairs with itself.
  MapOpening openForRun();
  bool isOpen() const { return open_; }
  void close();

  // One point appended to the petrol or gas map, both lines on the disk
  // before it returns; false when the files are not open or the write
  // failed (all closed then, so no half pair follows).
  bool append(bool petrol, const MapPoint& p);

  MapRead read(MapPair pair) const { return readMapPair(folder_, pair); }

  // Both maps emptied and open again for the run; not open, and nothing
  // recorded, when the petrol map could not be removed.
  MapOpening deleteMaps();
  // The gas map emptied; both open again for the run.
  MapOpening deleteGasMap() { return openForRun(); }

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
