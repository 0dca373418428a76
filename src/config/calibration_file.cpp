#include "config/calibration_file.h"

#include "calibration/table_rebuild.h"
#include "common/numeric.h"
#include "common/file_numbers.h"

namespace calibration_file {

namespace {

using data_table::Word;

// Table words a file keeps as 0: the ECU's fault flags and program version.
bool notSaved(int word) {
  return (word >= Word::FirstFaultWord && word <= Word::LastFaultWord) ||
         word == Word::ProgramVersion;
}

// Image positions that hold no block entry: the mark, its two zeros, and the
// zero after entries 0 and 4 to 14.
bool fillerPosition(int position) {
  return position <= 2 || position == 4 || (position >= 9 && position <= 29 && position % 2 == 1);
}

// Whether the value of line n + 1 is a block entry.
bool byteAt(int n) {
  return n >= kTableLines && !fillerPosition(n - kTableLines);
}

// The lambda words travel with their neutral values unless the OEM sensor
// (flags 1 and 15 together) was calibrated for them.
bool oemLambda(const config::Block& b) {
  return config::unpackBits(b[config::OptionBitsA])[1] == 1 &&
         config::unpackBits(b[config::OptionBitsB])[7] == 1;
}

constexpr double kNeutralLambdaGain = 16384;

}  // namespace

Saved forSaving(const CalibrationValues& values, const data_table::Table& table,
                const config::Block& block) {
  Saved saved{table, values};
  if (!oemLambda(block)) {
    saved.values.LambdaGainWord = kNeutralLambdaGain;
    saved.values.LambdaOffsetWord = 0;
  }
  data_table::rebuild(saved.values, saved.table);
  return saved;
}

Lines lines(const data_table::Table& table, const config::Block& block) {
  Lines out{};
  for (int w = 0; w < kTableLines; ++w)
    out[w] = notSaved(w) ? 0 : static_cast<unsigned>(numeric::round(table[w]));
  const config::WriteImage image = config::writeImage(block);
  for (std::size_t i = 0; i < image.size(); ++i) out[kTableLines + i] = image[i];
  return out;
}

void writeLines(FieldWriter& out, const data_table::Table& table, const config::Block& block) {
  for (unsigned value : lines(table, block)) out.writeLine({static_cast<double>(value)});
}

bool write(const std::filesystem::path& file, const data_table::Table& table,
           const config::Block& block) {
  FieldWriter out(file, WriteMode::Replace);
  writeLines(out, table, block);
  return out.close();
}

std::variant<Contents, FileProblem> readFile(const std::filesystem::path& file) {
  FieldReader reader(file, kMaxFileBytes);
  return read(reader);
}

std::optional<std::filesystem::path> writeNew(
    const std::function<std::filesystem::path(int)>& nameFor, const data_table::Table& table,
    const config::Block& block) {
  FieldWriter out(nameFor(1), WriteMode::Replace);
  writeLines(out, table, block);
  return out.closeUnderFreeName(nameFor);
}

std::variant<Contents, FileProblem> read(FieldReader& reader) {
  if (reader.tooLarge()) return FileProblem{FileProblem::Kind::TooLarge, 0};
  if (!reader.ok()) return FileProblem{FileProblem::Kind::Unreadable, 0};
  Lines values{};
  for (int n = 0; n < kLines; ++n) {
    const std::optional<std::string> item = reader.next();
    if (!item) return FileProblem{FileProblem::Kind::TooShort, reader.line()};
    // Two values on one line put every later value on the wrong line.
    if (reader.line() != n + 1) {
      const int crowded = reader.line() - 1;
      return FileProblem{
          byteAt(crowded) ? FileProblem::Kind::NotAByte : FileProblem::Kind::NotAWord,
          reader.line()};
    }
    const int position = n - kTableLines;
    const bool byte = byteAt(n);
    const std::optional<unsigned> value = file_numbers::whole(*item, byte ? 255 : 65535);
    if (!value) {
      const auto kind = !file_numbers::number(*item) ? FileProblem::Kind::NotANumber
                        : byte                       ? FileProblem::Kind::NotAByte
                                                     : FileProblem::Kind::NotAWord;
      return FileProblem{kind, reader.line()};
    }
    if (position == 0 && *value != kImageMark)
      return FileProblem{FileProblem::Kind::NotACalibrationFile, reader.line()};
    values[n] = *value;
  }
  // After the last value only empty lines may follow: a second value on the
  // last line, a line 139 or a second file joined on would otherwise be
  // dropped unseen.
  while (const std::optional<std::string> item = reader.next())
    if (reader.line() == kLines || item->find_first_not_of(" \t") != std::string::npos)
      return FileProblem{FileProblem::Kind::TextAfterLastValue, reader.line()};
  Contents c;
  for (int w = 0; w < kTableLines; ++w) c.table[w] = values[w];
  config::WriteImage image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(values[kTableLines + i]);
  c.block = config::blockOfImage(image);
  return c;
}

void decodeInto(const data_table::Table& t, CalibrationValues& v) {
  auto signedMs = [&](int word) { return numeric::round(data_table::signedOf(t[word], 2000), 3); };
  v.RefGain = numeric::round(t[Word::RefGain] / 16384, 3);
  v.GasGain = numeric::round(t[Word::GasGain] / 16384, 3);
  v.RefOffset = signedMs(Word::RefOffset);
  v.IdlePetrolTime = signedMs(Word::IdlePetrolTime);
  v.GasOffset = signedMs(Word::GasOffset);
  v.IdlePetrolTime2 = numeric::round(data_table::signedOf(t[Word::IdlePetrolTime2], 2000), 2);
  v.LambdaGainWord = t[Word::LambdaGainWord];
  v.LambdaOffsetWord = t[Word::LambdaOffsetWord];
  v.Kmap = data_table::kmapOf(t[Word::Kmap]);
  v.Omap = data_table::omapOf(t[Word::Omap]);
  v.MapSlope = t[Word::MapSlope];
  v.MapIntercept = data_table::signedOf(t[Word::MapIntercept], 1);
  for (int i = 0; i < 19; ++i) v.DetectionValues[i] = t[Word::FirstDetectionValue + i];
}

}  // namespace calibration_file
