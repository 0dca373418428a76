#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "calibration/data_table.h"
#include "common/text_file.h"
#include "config/config_codecs.h"
#include "config/file_problem.h"

// The calibration file: 138 lines of one whole number each, the data table's
// 42 words (fault words and the program version left out as 0) and then the
// configuration block's 96-byte write image. Pure functions.
namespace calibration_file {

inline constexpr int kLines = 138;
inline constexpr int kTableLines = 42;
// The first value of the image, which marks a calibration file.
inline constexpr unsigned kImageMark = 252;

using Lines = std::array<unsigned, kLines>;

// What a saved file holds: the table rebuilt from the values, and the values
// it stands for (the lambda words neutral unless the OEM sensor uses them).
struct Saved {
  data_table::Table table{};
  CalibrationValues values{};
};
Saved forSaving(const CalibrationValues& values, const data_table::Table& table,
                const config::Block& block);

// The lines a file of this table and block holds.
Lines lines(const data_table::Table& table, const config::Block& block);

// Writes the lines of this table and block.
void writeLines(FieldWriter& out, const data_table::Table& table, const config::Block& block);

// Writes the file of this table and block through a temporary beside it;
// true when the whole file took the place of any earlier one.
bool write(const std::filesystem::path& file, const data_table::Table& table,
           const config::Block& block);

// Writes the file as a new file under the first free name of nameFor(1),
// nameFor(2), ... (see FieldWriter::closeUnderFreeName); the name, or nothing.
std::optional<std::filesystem::path> writeNew(
    const std::function<std::filesystem::path(int)>& nameFor, const data_table::Table& table,
    const config::Block& block);

// What a file holds: the table's words as the file has them, and the block
// from the image.
struct Contents {
  data_table::Table table{};
  config::Block block{};
};

// Reads the 138 values: each a whole number, a byte where the image holds a
// block entry, and the image's mark in place. Nothing is taken from a file
// that fails any of these.
std::variant<Contents, FileProblem> read(FieldReader& reader);

// Far more than any calibration file (138 short lines).
inline constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
// Reads a calibration file: only a regular file no larger than
// kMaxFileBytes is opened, so a pipe or a huge file never holds the tool.
std::variant<Contents, FileProblem> readFile(const std::filesystem::path& file);

// The tool values a loaded file gives; bank 2's gain and offset and the
// minimum gas time are left as they were.
void decodeInto(const data_table::Table& table, CalibrationValues& values);

}  // namespace calibration_file
