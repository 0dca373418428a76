#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "calibration/map_files.h"
#include "calibration/road_fit.h"

// The road maps read for the fit, checked whole: a fit is made only from
// files in which every line is a number and each x file has as many lines as
// its y file.
namespace calibration {

struct RoadMaps {
  std::vector<MapPoint> petrol;
  std::vector<MapPoint> previous;
  std::vector<MapPoint> gas;
};

struct MapFileFault {
  enum class Kind {
    // A line that is no number (`line` names it).
    NotANumber,
    // The x file and its y file differ in length (`line` is the first line
    // that has no partner); `file` is the longer one.
    Torn,
    // The file is there but cannot be read.
    Unreadable,
  };
  Kind kind = Kind::NotANumber;
  std::string file;
  int line = 0;
};

// A missing pair is an empty map.
std::variant<RoadMaps, MapFileFault> readRoadMaps(const std::filesystem::path& folder);

// The evidence the fit takes from the maps, for a gas map recorded with
// `gain` and `offsetMs`.
RoadEvidence evidenceOf(const RoadMaps& maps, double gain, double offsetMs);

// The maps of `folder` read and fitted for a gas map recorded with `gain`
// and `offsetMs`; a damaged file gives its fault and no fit.
std::variant<RoadFit, MapFileFault> fitRoadMapFiles(const std::filesystem::path& folder,
                                                    double gain, double offsetMs);

}  // namespace calibration
