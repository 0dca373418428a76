/*
 * Turns a recording's text into time and channel columns. parse collects the items a FieldReader
 * yields, groups them by the reader's line number, and hands each finished line to a Parser. The
 * Parser checks the optional header, converts each item to a number (fuel word to 1 or 0,
 * engine-off text to 0) and appends good lines to RecordingData. Only the first problem is kept
 * with its line; later bad lines are counted and skipped. parseRecording and readRecording differ
 * only in where the reader's text comes from.
 */
#include "live/recording_file.h"

#include <algorithm>
#include <optional>

#include "common/file_numbers.h"
#include "live/recording.h"

namespace live {

namespace {

using Kind = RecordingProblem::Kind;

// Only spaces and tabs count as blanks; a text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The header names the clock and the first eleven channels; a header that
// also names the last one is taken as well.
bool isHeader(const std::vector<std::string>& items) {
  const std::vector<FieldItem> names = recordingHeader();
  // Twelve or thirteen items pass; std::equal compares only the twelve names, so a thirteenth item
  // is never checked.
  if (items.size() < names.size() || items.size() > names.size() + 1) return false;
  return std::equal(names.begin(), names.end(), items.begin(),
                    [](const FieldItem& name, const std::string& item) {
                      return std::get<std::string>(name) == trimmed(item);
                    });
}

class Parser {
 public:
  Parser(RecordingData& data, const std::vector<std::string>& petrolWords)
      : data_(data), petrolWords_(petrolWords) {}

  void line(int number, const std::vector<std::string>& items) {
    // A first line is taken as a header only when its first item is not a number; a first line
    // starting with a number is parsed as data. A header line adds nothing to the data.
    if (number == 1 && !items.empty() && !file_numbers::number(items[0])) {
      if (!isHeader(items)) bad(number, Kind::Header);
      return;
    }
    if (items.size() != kRecordingItems) return bad(number, Kind::ItemCount);
    std::array<double, kRecordingItems> row{};
    for (int i = 0; i < kRecordingItems; ++i) {
      const std::optional<double> value = item(i, items[i]);
      if (!value) return bad(number, Kind::NotANumber);
      row[i] = *value;
    }
    // The clock must strictly grow: 1.0 followed by 1.0 is rejected. The bad line is not added, so
    // time and every channel keep the same length.
    if (!data_.time.empty() && row[0] <= data_.time.back()) return bad(number, Kind::TimeOrder);
    data_.time.push_back(row[0]);
    // Item 0 is the clock, so channel c is item c + 1.
    for (int c = 0; c < kRecordingChannels; ++c) data_.values[c].push_back(row[c + 1]);
  }

 private:
  std::optional<double> item(int i, const std::string& text) const {
    // The fuel item never fails: any word outside the list reads as 0, gas.
    if (i == kFuelChannel + 1) {
      const std::string word = trimmed(text);
      return std::find(petrolWords_.begin(), petrolWords_.end(), word) != petrolWords_.end() ? 1.0
                                                                                             : 0.0;
    }
    // The engine-off text is accepted only in the RPM column.
    if (i == kRpmChannel + 1 && trimmed(text) == kEngineOffText) return 0.0;
    return file_numbers::number(text);
  }

  void bad(int number, Kind kind) {
    // The first problem is kept; badLines counts every bad line, the first included.
    if (data_.problem.kind == Kind::None) data_.problem = {kind, number};
    ++data_.badLines;
  }

  RecordingData& data_;
  const std::vector<std::string>& petrolWords_;
};

RecordingData parse(FieldReader& in, const std::vector<std::string>& petrolWords) {
  RecordingData data;
  if (!in.ok()) {
    data.problem = {Kind::Unreadable, 0};
    return data;
  }
  // The words are trimmed once here, so a blank on either side of a word or an item still matches.
  std::vector<std::string> trimmedWords;
  for (const std::string& word : petrolWords) trimmedWords.push_back(trimmed(word));
  Parser parser(data, trimmedWords);
  std::vector<std::string> items;
  int lineNumber = 0;
  // Items arrive one by one; a change of line number means the previous line is complete.
  // lineNumber 0 means no line has been seen yet.
  while (std::optional<std::string> item = in.next()) {
    if (in.line() != lineNumber) {
      if (lineNumber > 0) parser.line(lineNumber, items);
      items.clear();
      lineNumber = in.line();
    }
    items.push_back(std::move(*item));
  }
  // The last line has no following line to flush it, so it is handed over here.
  if (lineNumber > 0) parser.line(lineNumber, items);
  // NoLines is set only when nothing else went wrong, so a file of bad lines reports its first bad
  // line.
  if (data.time.empty() && data.problem.kind == Kind::None) data.problem = {Kind::NoLines, 0};
  return data;
}

}  // namespace

RecordingData parseRecording(std::string text, const std::vector<std::string>& petrolWords) {
  FieldReader in = FieldReader::fromText(std::move(text));
  return parse(in, petrolWords);
}

RecordingData readRecording(const std::filesystem::path& file,
                            const std::vector<std::string>& petrolWords) {
  FieldReader in(file);
  return parse(in, petrolWords);
}

}  // namespace live
