#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "live/live_reading.h"

namespace live {

// The header line of a recording: twelve names.
std::vector<FieldItem> recordingHeader();
// One line of a recording: the clock, the ten values, the fuel word and the
// correction percentage.
std::vector<FieldItem> recordingLine(float clock, const LiveReading& reading);

// The open recording file of the data page, if any. Every line reaches the
// disk before the next frame; a write that fails ends the recording at once,
// so what was recorded before stays readable.
class Recording {
 public:
  // Opens (replacing) `file` and writes the header; false when it cannot.
  [[nodiscard]] bool start(const std::filesystem::path& file);
  bool active() const { return file_ != nullptr; }
  // The reading as the line at `clock`; false when it did not reach the
  // file: the recording has ended.
  [[nodiscard]] bool write(float clock, const LiveReading& reading);
  // false when the file did not end complete.
  bool close();
  // The file and the system's reason of the last failure.
  const std::filesystem::path& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  bool fail();

  std::unique_ptr<FieldWriter> file_;
  std::filesystem::path path_;
  std::string problem_;
};

}  // namespace live
