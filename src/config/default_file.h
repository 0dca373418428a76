#pragma once

#include <optional>
#include <string>
#include <variant>

#include "calibration/calibration_values.h"
#include "calibration/data_table.h"
#include "common/text_file.h"
#include "config/config_codecs.h"
#include "config/file_problem.h"

// The factory default files, one per ECU model: pairs of a block index and
// its value up to the pair of the last index, sixteen calibration values in
// their units and twenty raw table words. Pure functions.
namespace default_file {

// "defaultart4.mrt", "defaultart6.mrt" or "defaultart8.mrt" for the cylinder
// masks 15, 63 and 255; nothing for any other mask.
std::optional<std::string> nameFor(double cylinderMask);

// What the defaults set; everything a file leaves out keeps its value.
struct Defaults {
  config::Block block{};
  data_table::Table table{};
  CalibrationValues values;
};

// Reads a default file over `start`. The detection values follow the table
// words read, and word 41 is 0. Nothing of `start` is changed when the file
// fails: the result is the problem and its line.
std::variant<Defaults, FileProblem> read(FieldReader& reader, Defaults start);

}  // namespace default_file
