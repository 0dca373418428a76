/*
 * Parses a factory default file over a copy of the caller's starting defaults, reading items in a
 * fixed order: index and value pairs for the block up to index 80, sixteen calibration values,
 * then twenty raw table words. Items wraps the reader so that each read checks the item's kind and
 * range and records the first problem with its line. After a problem it reads nothing more, and
 * read returns that problem instead of the partly filled copy.
 */
#include "config/default_file.h"

#include "common/file_numbers.h"

namespace default_file {

namespace {

using data_table::Word;

// Index 80 both bounds every index and ends the pairs: its pair is the last one read.
constexpr int kLastIndex = 80;
constexpr int kRawWordsFirst = Word::FirstDetectionValue;
// Twenty words from FirstDetectionValue upward; the first 19 are also copied into the detection
// values.
constexpr int kRawWords = 20;

// Reads items one by one and remembers the first problem.
class Items {
 public:
  explicit Items(FieldReader& reader) : reader_(reader) {}

  std::optional<double> number() {
    const std::optional<std::string> item = next();
    if (!item) return std::nullopt;
    const std::optional<double> value = file_numbers::number(*item);
    if (!value) fail(FileProblem::Kind::NotANumber);
    return value;
  }
  std::optional<unsigned> whole(unsigned max, FileProblem::Kind outside) {
    const std::optional<std::string> item = next();
    if (!item) return std::nullopt;
    const std::optional<unsigned> value = file_numbers::whole(*item, max);
    // An item that is a number but not a whole one up to max gets the caller's kind, so 300 read
    // as a byte gives NotAByte; anything else gives NotANumber.
    if (!value) fail(file_numbers::number(*item) ? outside : FileProblem::Kind::NotANumber);
    return value;
  }
  const std::optional<FileProblem>& problem() const { return problem_; }
  // The reader's line at this point is that of the item just read, or its last line once it ran
  // out.
  void fail(FileProblem::Kind kind) { problem_ = FileProblem{kind, reader_.line()}; }

 private:
  std::optional<std::string> next() {
    // Once a problem is held no more items are read, so a later read cannot replace the first
    // problem.
    if (problem_) return std::nullopt;
    std::optional<std::string> item = reader_.next();
    if (!item) fail(FileProblem::Kind::TooShort);
    return item;
  }

  FieldReader& reader_;
  std::optional<FileProblem> problem_;
};

}  // namespace

std::optional<std::string> nameFor(double cylinderMask) {
  if (cylinderMask == 15) return "defaultart4.mrt";
  if (cylinderMask == 63) return "defaultart6.mrt";
  if (cylinderMask == 255) return "defaultart8.mrt";
  return std::nullopt;
}

// d is a copy, so the caller's start stays untouched whatever fails below.
std::variant<Defaults, FileProblem> read(FieldReader& reader, Defaults d) {
  if (!reader.ok()) return FileProblem{FileProblem::Kind::Unreadable, 0};
  Items items(reader);

  for (;;) {
    // Pairs may come in any order; an index repeated before the pair of index 80 keeps its later
    // value.
    const std::optional<unsigned> index = items.whole(kLastIndex, FileProblem::Kind::IndexOutside);
    const std::optional<unsigned> value =
        index ? items.whole(255, FileProblem::Kind::NotAByte) : std::nullopt;
    // Either failed read has set the problem, so problem() is never empty here.
    if (!value) {
      // A file that ends among its pairs never reached the last index.
      if (items.problem()->kind == FileProblem::Kind::TooShort)
        items.fail(FileProblem::Kind::NoLastPair);
      return *items.problem();
    }
    d.block[*index] = *value;
    if (*index == kLastIndex) break;
  }

  CalibrationValues& v = d.values;
  data_table::Table& t = d.table;
  // The sixteen values in file order; the two raw words among them go
  // straight into the table.
  double* const inUnits[] = {&v.GasGain,  &v.GasOffset,    &v.RefGain,        &v.RefOffset,
                             &v.MapSlope, &v.MapIntercept, &v.IdlePetrolTime, &v.IdlePetrolTime2,
                             &v.Kmap,     &v.Omap,         &v.GasGain2};
  // These eleven take any number, with no range check.
  for (double* target : inUnits) {
    const std::optional<double> value = items.number();
    if (!value) return *items.problem();
    *target = *value;
  }
  const std::optional<unsigned> minGasTime = items.whole(65535, FileProblem::Kind::NotAWord);
  if (!minGasTime) return *items.problem();
  t[Word::MinGasTime] = *minGasTime;
  const std::optional<double> gasOffset2 = items.number();
  if (!gasOffset2) return *items.problem();
  v.GasOffset2 = *gasOffset2;
  const std::optional<unsigned> gasToPetrol = items.whole(65535, FileProblem::Kind::NotAWord);
  if (!gasToPetrol) return *items.problem();
  t[Word::GasToPetrolTime] = *gasToPetrol;
  for (double* lambdaWord : {&v.LambdaGainWord, &v.LambdaOffsetWord}) {
    const std::optional<unsigned> word = items.whole(65535, FileProblem::Kind::NotAWord);
    if (!word) return *items.problem();
    *lambdaWord = *word;
  }

  for (int i = 0; i < kRawWords; ++i) {
    const std::optional<unsigned> word = items.whole(65535, FileProblem::Kind::NotAWord);
    if (!word) return *items.problem();
    t[kRawWordsFirst + i] = *word;
  }
  // Keeps the detection values equal to the table words just read.
  for (int i = 0; i < 19; ++i) v.DetectionValues[i] = t[kRawWordsFirst + i];
  // Assigned last, so no word read above leaves it non-zero.
  t[Word::Cleared41] = 0;
  return d;
}

}  // namespace default_file
