#include "calibration/map_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/file_numbers.h"

namespace calibration {

namespace {

constexpr const char* kPetrolX = "petx.txt";
constexpr const char* kPetrolY = "pety.txt";
constexpr const char* kGasX = "gasx.txt";
constexpr const char* kGasY = "gasy.txt";
constexpr const char* kPreviousX = "petex.txt";
constexpr const char* kPreviousY = "petey.txt";

bool writeNumber(std::optional<FieldWriter>& out, double value) {
  return out->writeLineThrough({value});
}

// The bytes of `file` up to the end of its first `lines` whole lines.
std::uintmax_t lengthOfLines(const std::string& text, std::size_t lines) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < lines; ++n) end = text.find('\n', end) + 1;
  return end;
}

std::size_t wholeLines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The whole text of a file; nothing when it is missing or unreadable.
std::optional<std::string> contents(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cuts both files of a pair to the whole lines they have in common, so that
// the next point appended pairs with itself; false when that failed.
bool evenPair(const std::filesystem::path& xFile, const std::filesystem::path& yFile) {
  const auto x = contents(xFile);
  const auto y = contents(yFile);
  // A missing file pairs with nothing: the other is emptied.
  const std::size_t lines = x && y ? std::min(wholeLines(*x), wholeLines(*y)) : 0;
  std::error_code ec;
  for (const auto& [file, text] : {std::pair{&xFile, &x}, std::pair{&yFile, &y}}) {
    if (!*text || lengthOfLines(**text, lines) == (*text)->size()) continue;
    std::filesystem::resize_file(*file, lengthOfLines(**text, lines), ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace

MapFileNames mapFileNames(MapPair pair) {
  constexpr MapFileNames names[] = {{kPetrolX, kPetrolY}, {kGasX, kGasY}, {kPreviousX, kPreviousY}};
  return names[static_cast<int>(pair)];
}

bool MapFiles::openForRun() {
  close();
  if (!evenPair(file(kPetrolX), file(kPetrolY))) return false;
  petrolX_.emplace(file(kPetrolX), WriteMode::Append);
  petrolY_.emplace(file(kPetrolY), WriteMode::Append);
  gasX_.emplace(file(kGasX));
  gasY_.emplace(file(kGasY));
  open_ = petrolX_->ok() && petrolY_->ok() && gasX_->ok() && gasY_->ok();
  if (!open_) close();
  return open_;
}

void MapFiles::close() {
  for (std::optional<FieldWriter>* out : {&petrolX_, &petrolY_, &gasX_, &gasY_}) {
    if (*out) (*out)->close();
    out->reset();
  }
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
  const MapFileNames names = mapFileNames(pair);
  const char* const xName = names.x;
  const char* const yName = names.y;
  std::vector<MapPoint> points;
  const auto x = contents(file(xName));
  const auto y = contents(file(yName));
  if (!x || !y) return points;
  const std::size_t lines = std::min(wholeLines(*x), wholeLines(*y));
  FieldReader xs = FieldReader::fromText(x->substr(0, lengthOfLines(*x, lines)));
  FieldReader ys = FieldReader::fromText(y->substr(0, lengthOfLines(*y, lines)));
  while (!xs.atEnd() && !ys.atEnd()) {
    const auto xItem = xs.next();
    const auto yItem = ys.next();
    if (!xItem || !yItem) break;
    // A damaged item ends the map there: the road page plots nothing it
    // cannot read (the fit's reader names the line).
    const auto xValue = file_numbers::number(*xItem);
    const auto yValue = file_numbers::number(*yItem);
    if (!xValue || !yValue) break;
    points.push_back({*xValue, *yValue});
  }
  return points;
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
