#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Reads a text file item by item: an item ends at a comma or at the end of a
// line, leading blanks are skipped, an item that starts with a double quote
// runs to the next double quote (commas and blanks inside belong to it), and
// an empty line is an empty item. Texts are kept as the file's 8-bit bytes.
class FieldReader {
 public:
  // Reads the whole file; ok() is false when it is missing, is no regular
  // file (a folder) or cannot be read.
  explicit FieldReader(const std::filesystem::path& file);
  // Reads from text already in memory.
  static FieldReader fromText(std::string text);

  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The next item, or nothing when the file has no more items: reading past
  // the end is the caller's error to report.
  std::optional<std::string> next();
  // Items read so far.
  int itemsRead() const { return itemsRead_; }

 private:
  FieldReader() = default;

  std::string text_;
  std::size_t pos_ = 0;
  bool ok_ = false;
  int itemsRead_ = 0;
};

// One item of a written line: a text (written in double quotes) or a number.
using FieldItem = std::variant<std::string, double>;

// Writes a text file one line per write, each line ended by CR LF; the items
// of one write are separated by commas, texts in double quotes, numbers in
// decimal with a point and at most 7 significant digits.
class FieldWriter {
 public:
  // Opens (and replaces) the file; ok() tells whether that worked.
  explicit FieldWriter(const std::filesystem::path& file);
  bool ok() const { return out_.is_open() && out_.good(); }
  void writeLine(const std::vector<FieldItem>& items);
  void close() { out_.close(); }

 private:
  std::ofstream out_;
};

// A number as the writer puts it in a file: 7 significant digits at most,
// a point, no exponent and no trailing zeros ("0.2", "987.6548", "-3").
std::string formatFileNumber(double value);
