#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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
  // file (a folder, a pipe, a device: never opened, so never waited on),
  // cannot be read, or is larger than `maxBytes` (then tooLarge(), and
  // nothing of it is read).
  explicit FieldReader(const std::filesystem::path& file,
                       std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());
  // Reads from text already in memory.
  static FieldReader fromText(std::string text);

  bool ok() const { return ok_; }
  bool tooLarge() const { return tooLarge_; }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The next item, or nothing when the file has no more items: reading past
  // the end is the caller's error to report.
  std::optional<std::string> next();
  // Items read so far.
  int itemsRead() const { return itemsRead_; }
  // The line (from 1) on which the last item read starts, so that a caller
  // can say where a bad item stands.
  int line() const { return line_; }

 private:
  FieldReader() = default;
  // Counts the line ends passed on the way to pos_.
  void countLinesTo(std::size_t pos);

  std::string text_;
  std::size_t pos_ = 0;
  bool ok_ = false;
  bool tooLarge_ = false;
  int itemsRead_ = 0;
  int line_ = 0;
  int linesPassed_ = 0;
  std::size_t countedTo_ = 0;
};

// One item of a written line: a text (written in double quotes) or a number.
using FieldItem = std::variant<std::string, double>;

// How a writer puts its file in place.
enum class WriteMode {
  // Straight into the file, replacing it at once.
  Direct,
  // Into a temporary file beside it, which replaces the file only when
  // closed complete and on the disk: a crash, a power cut or a full disk
  // leaves the old file as it was.
  Replace,
  // Added at the end of the file, which is made when missing.
  Append,
};

// Writes a text file one line per write, each line ended by CR LF; the items
// of one write are separated by commas, texts in double quotes, numbers in
// decimal with a point and at most 7 significant digits.
class FieldWriter {
 public:
  // Opens the file (or its temporary); ok() tells whether that worked.
  explicit FieldWriter(const std::filesystem::path& file, WriteMode mode = WriteMode::Direct);
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;
  // A Replace writer that was not closed leaves the old file and removes its
  // temporary.
  ~FieldWriter();

  bool ok() const { return out_.is_open() && out_.good(); }
  void writeLine(const std::vector<FieldItem>& items);
  // One line written and handed to the system at once, for files that grow
  // while the tool runs; false when it did not reach the file (a full or
  // removed disk), with the reason in problem().
  bool writeLineThrough(const std::vector<FieldItem>& items);
  // The system's reason for the last write or close that failed.
  const std::string& problem() const { return problem_; }
  // Hands what was written to the system, so a crash loses at most the line
  // being written and a reader sees every line whole.
  void flush() { out_.flush(); }
  // Ends the file; true when every line reached it (and, for Replace, the
  // finished file took the old one's place).
  bool close();
  // Ends a Replace writer's file and gives it the first name of nameFor(1),
  // nameFor(2), ... that no file has yet, taken in one step, so two tools
  // writing into one folder never take the same name; the name it got, or
  // nothing.
  std::optional<std::filesystem::path> closeUnderFreeName(
      const std::function<std::filesystem::path(int)>& nameFor);

 private:
  static constexpr int kFreeNameTries = 1000;
  // Ends the stream; for Replace the temporary is complete and on the disk.
  bool finish();
  bool failed();

  std::filesystem::path file_;
  WriteMode mode_;
  // What the stream fills: the file itself, or a temporary of this writer.
  std::filesystem::path temporary_;
  std::ofstream out_;
  bool closed_ = false;
  std::string problem_;
};

// How texts stand in a line: in double quotes as the tool's files have
// them, or bare for programs that read plain comma-separated values.
enum class TextQuoting { Quoted, Bare };

// The items of one line as a FieldWriter writes them, without the line end.
std::string formatLine(const std::vector<FieldItem>& items,
                       TextQuoting quoting = TextQuoting::Quoted);

// A number as the writer puts it in a file: 7 significant digits at most,
// a point, no exponent and no trailing zeros ("0.2", "987.6548", "-3").
std::string formatFileNumber(double value);
