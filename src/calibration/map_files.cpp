#include "calibration/map_files.h"

#include <charconv>
#include <tuple>

#include "common/numeric.h"
#include "common/text_file.h"

namespace calibration {

namespace {

constexpr const char* kPetrolX = "petx.txt";
constexpr const char* kPetrolY = "pety.txt";
constexpr const char* kGasX = "gasx.txt";
constexpr const char* kGasY = "gasy.txt";
constexpr const char* kPreviousX = "petex.txt";
constexpr const char* kPreviousY = "petey.txt";

// A number as the map files hold it: nothing but the number.
bool isNumber(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool writeNumber(std::ofstream& out, double value) {
  out << formatFileNumber(value) << "\r\n";
  out.flush();
  return out.good();
}

}  // namespace

bool MapFiles::openForRun() {
  close();
  constexpr auto append = std::ios::binary | std::ios::app;
  constexpr auto empty = std::ios::binary | std::ios::trunc;
  petrolX_.open(file(kPetrolX), append);
  petrolY_.open(file(kPetrolY), append);
  gasX_.open(file(kGasX), empty);
  gasY_.open(file(kGasY), empty);
  open_ = petrolX_.is_open() && petrolY_.is_open() && gasX_.is_open() && gasY_.is_open();
  if (!open_) close();
  return open_;
}

void MapFiles::close() {
  for (std::ofstream* out : {&petrolX_, &petrolY_, &gasX_, &gasY_})
    if (out->is_open()) out->close();
  open_ = false;
}

bool MapFiles::append(bool petrol, const MapPoint& p) {
  if (!open_) return false;
  const bool written = petrol ? writeNumber(petrolX_, p.x) && writeNumber(petrolY_, p.y)
                              : writeNumber(gasX_, p.x) && writeNumber(gasY_, p.y);
  if (!written) close();
  return written;
}

std::vector<MapPoint> MapFiles::read(MapPair pair) const {
  return readChecked(pair).points;
}

MapFiles::Checked MapFiles::readChecked(MapPair pair) const {
  const char* const names[][2] = {{kPetrolX, kPetrolY}, {kGasX, kGasY}, {kPreviousX, kPreviousY}};
  const auto& [xName, yName] = names[static_cast<int>(pair)];
  FieldReader xs(file(xName));
  FieldReader ys(file(yName));
  Checked read;
  if (!xs.ok() || !ys.ok()) return read;
  while (!xs.atEnd() && !ys.atEnd()) {
    const auto x = xs.next();
    const auto y = ys.next();
    if (!x || !y) break;
    for (auto [item, reader, name] : {std::tuple{&x, &xs, xName}, std::tuple{&y, &ys, yName}})
      if (!isNumber(**item)) {
        read.problem = {FileProblem{FileProblem::Kind::NotANumber, reader->line()}, file(name)};
        return read;
      }
    read.points.push_back({numeric::val(*x), numeric::val(*y)});
  }
  return read;
}

bool MapFiles::deleteMaps() {
  close();
  std::error_code ec;
  std::filesystem::remove(file(kPetrolX), ec);
  std::filesystem::remove(file(kPetrolY), ec);
  return openForRun();
}

bool MapFiles::rotate() {
  close();
  std::error_code x;
  std::error_code y;
  std::filesystem::rename(file(kPetrolX), file(kPreviousX), x);
  std::filesystem::rename(file(kPetrolY), file(kPreviousY), y);
  return !x && !y;
}

}  // namespace calibration
