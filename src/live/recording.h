#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "common/text_file.h"
#include "live/live_state.h"

namespace live {

// What the RPM column holds while the engine is off.
inline constexpr const char* kEngineOffText = "C.OFF";

// The header line of a recording: twelve names.
std::vector<FieldItem> recordingHeader();
// One line of a recording: the clock, the ten values, the fuel word and the
// correction percentage.
std::vector<FieldItem> recordingLine(const LiveState& s);

// The open recording file of the data page, if any.
class Recording {
 public:
  // Opens (replacing) `file` and writes the header; false when it cannot.
  bool start(const std::filesystem::path& file);
  bool active() const { return file_ != nullptr; }
  void write(const LiveState& s);
  void close();

 private:
  std::unique_ptr<FieldWriter> file_;
};

}  // namespace live
