/*
 * Reads the road calibration's map file pairs into points and keeps the petrol and gas maps open
 * for appending during a run. A read loads each file whole, keeps only its complete lines, parses
 * each as a number and pairs x with y, allowing one surplus x line. Opening for a run first trims
 * an unfinished trailing point from the petrol pair, then opens all four writers. A failed append
 * closes them all, so appends only succeed after a successful openForRun.
 */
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

// The writer is dereferenced unchecked; append reaches this only while open_ holds, which needs
// all four writers engaged.
bool writeNumber(std::optional<FieldWriter>& out, double value) {
  return out->writeLineThrough({value});
}

// One file of a pair: its text and its whole lines (line ends taken off).
struct Column {
  std::string text;
  std::vector<std::string> lines;
};

std::variant<Column, MapFileFault> columnOf(const std::filesystem::path& folder, const char* name) {
  const std::filesystem::path file = folder / name;
  std::error_code ec;
  // A missing file reads as an empty column, so a missing pair is an empty map rather than a
  // fault.
  if (!std::filesystem::exists(file, ec)) return Column{};
  // A folder, a pipe or a device is never opened, so never waited on.
  if (!std::filesystem::is_regular_file(file, ec))
    return MapFileFault{MapFileFault::Kind::Unreadable, name, 0};
  std::ifstream in(file, std::ios::binary);
  if (!in) return MapFileFault{MapFileFault::Kind::Unreadable, name, 0};
  Column column;
  // The whole text is kept so that evenPair can later measure how many bytes the complete lines
  // take.
  column.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return MapFileFault{MapFileFault::Kind::Unreadable, name, 0};
  // Only text ending in '\n' becomes a line: "12\n34" yields the one line "12", and the unfinished
  // "34" is dropped.
  for (std::size_t from = 0, end; (end = column.text.find('\n', from)) != std::string::npos;
       from = end + 1) {
    std::string line = column.text.substr(from, end - from);
    if (line.ends_with('\r')) line.pop_back();
    column.lines.push_back(std::move(line));
  }
  return column;
}

struct Columns {
  Column x;
  Column y;
};

std::variant<Columns, MapFileFault> columnsOf(const std::filesystem::path& folder,
                                              MapFileNames names) {
  auto x = columnOf(folder, names.x);
  if (const auto* fault = std::get_if<MapFileFault>(&x)) return *fault;
  auto y = columnOf(folder, names.y);
  if (const auto* fault = std::get_if<MapFileFault>(&y)) return *fault;
  return Columns{std::move(std::get<Column>(x)), std::move(std::get<Column>(y))};
}

std::variant<std::vector<double>, MapFileFault> numbersOf(const Column& column, const char* name) {
  std::vector<double> values;
  for (const std::string& line : column.lines) {
    const auto value = file_numbers::number(line);
    if (!value)
      return MapFileFault{MapFileFault::Kind::NotANumber, name,
                          static_cast<int>(values.size()) + 1};
    values.push_back(*value);
  }
  return values;
}

MapRead pairOf(const Column& xColumn, const Column& yColumn, MapFileNames names) {
  auto xs = numbersOf(xColumn, names.x);
  if (const auto* fault = std::get_if<MapFileFault>(&xs)) return *fault;
  auto ys = numbersOf(yColumn, names.y);
  if (const auto* fault = std::get_if<MapFileFault>(&ys)) return *fault;
  const auto& x = std::get<std::vector<double>>(xs);
  const auto& y = std::get<std::vector<double>>(ys);
  if (y.size() > x.size() || x.size() > y.size() + 1) {
    const bool xLonger = x.size() > y.size();
    return MapFileFault{MapFileFault::Kind::Torn, xLonger ? names.x : names.y,
                        static_cast<int>(std::min(x.size(), y.size())) + 1};
  }
  std::vector<MapPoint> points;
  points.reserve(y.size());
  // Points run over y only, so a surplus last x is left out.
  for (std::size_t i = 0; i < y.size(); ++i) points.push_back({x[i], y[i]});
  return points;
}

// The bytes of `text` up to the end of its first `lines` whole lines.
std::uintmax_t lengthOfLines(const std::string& text, std::size_t lines) {
  std::size_t end = 0;
  // kept never exceeds either column's line count, so each find reaches a '\n'.
  for (std::size_t n = 0; n < lines; ++n) end = text.find('\n', end) + 1;
  return end;
}

// Reads a pair and cuts both files back to the points read, so that the next
// point appended pairs with itself; the fault when the pair is damaged, false
// when a file could not be cut.
std::variant<bool, MapFileFault> evenPair(const std::filesystem::path& folder, MapFileNames names) {
  const auto columns = columnsOf(folder, names);
  if (const auto* fault = std::get_if<MapFileFault>(&columns)) return *fault;
  const auto& [x, y] = std::get<Columns>(columns);
  const MapRead points = pairOf(x, y, names);
  if (const auto* fault = std::get_if<MapFileFault>(&points)) return *fault;
  const std::size_t kept = std::get<std::vector<MapPoint>>(points).size();
  for (const auto& [name, column] : {std::pair{names.x, &x}, std::pair{names.y, &y}}) {
    const std::string& text = column->text;
    // A file that ends right after its kept lines is left alone: x "1\n2\n3\n" with y "5\n6\n"
    // keeps two points and cuts only x, to 4 bytes.
    if (lengthOfLines(text, kept) == text.size()) continue;
    std::error_code ec;
    std::filesystem::resize_file(folder / name, lengthOfLines(text, kept), ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace

MapFileNames mapFileNames(MapPair pair) {
  constexpr MapFileNames names[] = {{kPetrolX, kPetrolY}, {kGasX, kGasY}, {kPreviousX, kPreviousY}};
  return names[static_cast<int>(pair)];
}

MapRead readMapPair(const std::filesystem::path& folder, MapPair pair) {
  const MapFileNames names = mapFileNames(pair);
  const auto columns = columnsOf(folder, names);
  if (const auto* fault = std::get_if<MapFileFault>(&columns)) return *fault;
  return pairOf(std::get<Columns>(columns).x, std::get<Columns>(columns).y, names);
}

MapOpening MapFiles::openForRun() {
  // Releases the writers of an earlier run before the petrol files are checked and trimmed.
  close();
  const auto evened = evenPair(folder_, mapFileNames(MapPair::Petrol));
  if (const auto* damage = std::get_if<MapFileFault>(&evened)) return {false, *damage};
  if (!std::get<bool>(evened)) return {};
  // The petrol writers append to the trimmed files; the gas writers use FieldWriter's default
  // mode.
  petrolX_.emplace(file(kPetrolX), WriteMode::Append);
  petrolY_.emplace(file(kPetrolY), WriteMode::Append);
  gasX_.emplace(file(kGasX));
  gasY_.emplace(file(kGasY));
  // All four writers must open; if any fails, the rest are closed too.
  open_ = petrolX_->ok() && petrolY_->ok() && gasX_->ok() && gasY_->ok();
  if (!open_) close();
  return {open_, std::nullopt};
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
  // After a failure everything is closed, so later appends refuse instead of adding a y without
  // its x.
  if (!written) close();
  return written;
}

MapOpening MapFiles::deleteMaps() {
  close();
  // A map that stays must not take the next run's points as if it were new.
  for (const char* name : {kPetrolX, kPetrolY}) {
    std::error_code ec;
    std::filesystem::remove(file(name), ec);
    // Everything stays closed here, so nothing is recorded; a petrol file that is already missing
    // is no error.
    if (ec) return {};
  }
  return openForRun();
}

bool MapFiles::rotate() {
  close();
  std::error_code x;
  std::error_code y;
  // Both renames are tried even when the first fails, and the files stay closed either way.
  std::filesystem::rename(file(kPetrolX), file(kPreviousX), x);
  std::filesystem::rename(file(kPetrolY), file(kPreviousY), y);
  return !x && !y;
}

}  // namespace calibration
