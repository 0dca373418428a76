#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"

namespace live {

// The channels of a recording in file order after the clock: the ten values,
// the fuel (1 on petrol, 0 on gas) and the correction percentage.
inline constexpr int kRecordingChannels = 12;
inline constexpr int kRpmChannel = 0;
inline constexpr int kFuelChannel = 10;
inline constexpr int kCorrectionChannel = 11;
// Items of a data line: the clock and the twelve channels.
inline constexpr int kRecordingItems = 13;

// What is wrong with a recording, and the first line (from 1) where it is.
struct RecordingProblem {
  enum class Kind {
    None,
    Unreadable,  // missing, a folder, or failing to read
    Header,      // the first line is not the recording's header
    ItemCount,   // a line without its thirteen items (a cut or a foreign line)
    NotANumber,  // text where a number belongs
    TimeOrder,   // a clock that does not grow
    NoLines,     // not one line could be shown
  };
  Kind kind = Kind::None;
  int line = 0;
};

// A recording as read: every line that could be used, channel by channel.
struct RecordingData {
  std::vector<double> time;
  std::array<std::vector<double>, kRecordingChannels> values;
  // The first problem met; lines after a bad one are still read.
  RecordingProblem problem;
  int badLines = 0;
  std::size_t size() const { return time.size(); }
};

// Reads a recording as the data page and the command line write it (texts
// quoted or bare, CR LF or LF). The engine-off text in the RPM column reads
// as 0; the fuel word counts as petrol when it is one of `petrolWords`
// (blanks around it ignored), in whatever language it was recorded.
RecordingData parseRecording(std::string text, const std::vector<std::string>& petrolWords);
RecordingData readRecording(const std::filesystem::path& file,
                            const std::vector<std::string>& petrolWords);

}  // namespace live
