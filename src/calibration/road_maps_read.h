#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "calibration/map_files.h"
#include "calibration/road_fit.h"

// The three road maps read for the fit, the command line and the report, each
// by the maps' one reading (`readMapPair`): a damaged file gives its fault and
// no maps.
namespace calibration {

struct RoadMaps {
  std::vector<MapPoint> petrol;
  std::vector<MapPoint> previous;
  std::vector<MapPoint> gas;
};

std::variant<RoadMaps, MapFileFault> readRoadMaps(const std::filesystem::path& folder);

// The evidence the fit takes from the maps, for a gas map recorded with
// `gain` and `offsetMs`.
RoadEvidence evidenceOf(const RoadMaps& maps, double gain, double offsetMs);

// The maps of `folder` read and fitted for a gas map recorded with `gain`
// and `offsetMs`; a damaged file gives its fault and no fit.
std::variant<RoadFit, MapFileFault> fitRoadMapFiles(const std::filesystem::path& folder,
                                                    double gain, double offsetMs);

}  // namespace calibration
