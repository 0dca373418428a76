#include "calibration/road_maps_read.h"

#include <optional>

#include "common/text_file.h"
#include "common/file_numbers.h"

namespace calibration {

namespace {

using Column = std::variant<std::vector<double>, MapFileFault>;

Column readColumn(const std::filesystem::path& folder, const char* name) {
  const std::filesystem::path path = folder / name;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::vector<double>{};
  FieldReader reader(path);
  if (!reader.ok()) return MapFileFault{MapFileFault::Kind::Unreadable, name, 0};
  std::vector<double> values;
  while (!reader.atEnd()) {
    const std::optional<std::string> item = reader.next();
    if (!item) break;
    const std::optional<double> value = file_numbers::number(*item);
    if (!value) return MapFileFault{MapFileFault::Kind::NotANumber, name, reader.line()};
    values.push_back(*value);
  }
  return values;
}

std::variant<std::vector<MapPoint>, MapFileFault> readPair(const std::filesystem::path& folder,
                                                           MapPair pair) {
  const MapFileNames names = mapFileNames(pair);
  Column xs = readColumn(folder, names.x);
  if (auto* fault = std::get_if<MapFileFault>(&xs)) return *fault;
  Column ys = readColumn(folder, names.y);
  if (auto* fault = std::get_if<MapFileFault>(&ys)) return *fault;
  const auto& x = std::get<std::vector<double>>(xs);
  const auto& y = std::get<std::vector<double>>(ys);
  if (x.size() != y.size()) {
    const bool xLonger = x.size() > y.size();
    return MapFileFault{MapFileFault::Kind::Torn, xLonger ? names.x : names.y,
                        static_cast<int>(std::min(x.size(), y.size())) + 1};
  }
  std::vector<MapPoint> points;
  points.reserve(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) points.push_back({x[i], y[i]});
  return points;
}

}  // namespace

std::variant<RoadMaps, MapFileFault> readRoadMaps(const std::filesystem::path& folder) {
  RoadMaps maps;
  const std::pair<MapPair, std::vector<MapPoint>*> pairs[] = {{MapPair::Petrol, &maps.petrol},
                                                              {MapPair::Previous, &maps.previous},
                                                              {MapPair::Gas, &maps.gas}};
  for (const auto& [pair, points] : pairs) {
    auto read = readPair(folder, pair);
    if (auto* fault = std::get_if<MapFileFault>(&read)) return *fault;
    *points = std::move(std::get<std::vector<MapPoint>>(read));
  }
  return maps;
}

RoadEvidence evidenceOf(const RoadMaps& maps, double gain, double offsetMs) {
  return {{maps.petrol, maps.previous}, maps.gas, gain, offsetMs};
}

std::variant<RoadFit, MapFileFault> fitRoadMapFiles(const std::filesystem::path& folder,
                                                    double gain, double offsetMs) {
  auto maps = readRoadMaps(folder);
  if (auto* fault = std::get_if<MapFileFault>(&maps)) return *fault;
  return fitRoadMaps(evidenceOf(std::get<RoadMaps>(maps), gain, offsetMs));
}

}  // namespace calibration
