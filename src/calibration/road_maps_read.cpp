/*
 * Reads the petrol, previous and gas road maps from one folder and turns them into evidence for
 * the fit. A fault in any file stops the reading at that file and is passed up, through
 * fitRoadMapFiles as well.
 */
#include "calibration/road_maps_read.h"

namespace calibration {

std::variant<RoadMaps, MapFileFault> readRoadMaps(const std::filesystem::path& folder) {
  RoadMaps maps;
  // Each map pair is tied to the field it fills, and the pairs are read in this order.
  const std::pair<MapPair, std::vector<MapPoint>*> pairs[] = {{MapPair::Petrol, &maps.petrol},
                                                              {MapPair::Previous, &maps.previous},
                                                              {MapPair::Gas, &maps.gas}};
  for (const auto& [pair, points] : pairs) {
    auto read = readMapPair(folder, pair);
    if (auto* fault = std::get_if<MapFileFault>(&read)) return *fault;
    *points = std::move(std::get<std::vector<MapPoint>>(read));
  }
  return maps;
}

RoadEvidence evidenceOf(const RoadMaps& maps, double gain, double offsetMs) {
  // The current and previous petrol maps stay separate sequences, so settledPoints never treats
  // the seam between them as consecutive frames.
  return {{maps.petrol, maps.previous}, maps.gas, gain, offsetMs};
}

std::variant<RoadFit, MapFileFault> fitRoadMapFiles(const std::filesystem::path& folder,
                                                    double gain, double offsetMs) {
  auto maps = readRoadMaps(folder);
  if (auto* fault = std::get_if<MapFileFault>(&maps)) return *fault;
  return fitRoadMaps(evidenceOf(std::get<RoadMaps>(maps), gain, offsetMs));
}

}  // namespace calibration
