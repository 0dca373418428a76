/*
 * Reads and writes the tool's comma-separated text files. FieldReader loads a whole file into
 * memory once, then hands out items one at a time from a position, counting line numbers only as
 * far as it has read. FieldWriter streams lines through formatLine and formatFileNumber. In
 * Replace mode it fills a temporary that finish flushes and syncs, and then close renames it over
 * the target or closeUnderFreeName places it under the first free name.
 */
#include "common/text_file.h"

#include <cerrno>
#include <cmath>
#include <iterator>
#include <system_error>

#include "common/numeric.h"
#include "platform/core/durable_files.h"

FieldReader::FieldReader(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  // A folder or a device under a file's name opens but fails on reading, and
  // the stream then throws; a pipe blocks the open itself: only a regular
  // file is read, and a failing read counts as unreadable.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return;
  if (size > maxBytes) {
    tooLarge_ = true;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  try {
    text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    text_.clear();
    return;
  }
  // ok_ turns true only after a full read. A missing, oversized or unreadable file leaves it
  // false, so next() yields nothing.
  ok_ = !in.bad();
}

FieldReader FieldReader::fromText(std::string text) {
  FieldReader r;
  r.text_ = std::move(text);
  r.ok_ = true;
  return r;
}

void FieldReader::countLinesTo(std::size_t pos) {
  for (; countedTo_ < pos; ++countedTo_)
    if (text_[countedTo_] == '\n' ||
        (text_[countedTo_] == '\r' &&
         (countedTo_ + 1 >= text_.size() || text_[countedTo_ + 1] != '\n')))
      ++linesPassed_;
}

std::optional<std::string> FieldReader::next() {
  if (!ok_ || atEnd()) return std::nullopt;
  // Lines are counted to the position before blanks are skipped; blanks never cross a line end, so
  // the line is the item's own.
  countLinesTo(pos_);
  line_ = linesPassed_ + 1;
  auto isLineEnd = [&](std::size_t p) { return text_[p] == '\r' || text_[p] == '\n'; };
  auto skipLineEnd = [&] {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  };

  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;

  std::string item;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const std::size_t close = text_.find('"', pos_ + 1);
    const std::size_t end = close == std::string::npos ? text_.size() : close;
    item = text_.substr(pos_ + 1, end - pos_ - 1);
    // An unclosed quote makes the rest of the text the item.
    pos_ = close == std::string::npos ? text_.size() : close + 1;
    // Whatever follows the closing quote up to the item's end is dropped.
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(pos_)) ++pos_;
    item = text_.substr(start, pos_ - start);
  }
  // One comma or one line end (CR, LF or CR LF) is consumed, so "a," at the end of the text yields
  // "a" and then no further item.
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',')
      ++pos_;
    else
      skipLineEnd();
  }
  ++itemsRead_;
  return item;
}

FieldWriter::FieldWriter(const std::filesystem::path& file, WriteMode mode)
    : file_(file),
      mode_(mode),
      temporary_(mode == WriteMode::Replace ? platform::privateTemporaryFor(file) : file),
      out_(temporary_,
           std::ios::binary | (mode == WriteMode::Append ? std::ios::app : std::ios::trunc)) {
  // A failed open is recorded in problem_, and ok() stays false.
  if (!out_.is_open()) failed();
}

// Keeps the system's reason; errno is what the failed call left.
bool FieldWriter::failed() {
  // The stream can fail without errno being set; EIO is reported then.
  const int error = errno != 0 ? errno : EIO;
  problem_ = std::error_code(error, std::generic_category()).message();
  // Returning false lets callers write ok() || failed() and get the outcome with the reason
  // stored.
  return false;
}

FieldWriter::~FieldWriter() {
  // A closed writer has already dealt with its file or temporary.
  if (closed_) return;
  out_.close();
  if (mode_ == WriteMode::Replace) {
    std::error_code ec;
    // An unfinished Replace output is removed, so the old file stays as it was.
    std::filesystem::remove(temporary_, ec);
  }
}

bool FieldWriter::finish() {
  // A second finish returns false, so close after closeUnderFreeName does not rename again.
  if (closed_) return false;
  closed_ = true;
  // Cleared so that failed() reports the error of these calls, not one left from earlier.
  errno = 0;
  out_.flush();
  const bool written = out_.is_open() && out_.good();
  out_.close();
  // close sets failbit when the remaining bytes cannot be written.
  const bool complete = written && !out_.fail();
  if (!complete) failed();
  if (mode_ != WriteMode::Replace || !complete) return complete;
  // On the disk before it takes a name: a power cut must not leave the
  // name on an empty file.
  return platform::syncFile(temporary_);
}

bool FieldWriter::close() {
  const bool complete = finish();
  if (mode_ != WriteMode::Replace) return complete;
  std::error_code ec;
  if (complete) std::filesystem::rename(temporary_, file_, ec);
  if (!complete || ec) {
    std::filesystem::remove(temporary_, ec);
    return false;
  }
  // Syncing the folder makes the new name itself last through a power cut.
  return platform::syncFolder(file_.parent_path());
}

std::optional<std::filesystem::path> FieldWriter::closeUnderFreeName(
    const std::function<std::filesystem::path(int)>& nameFor) {
  // Only a Replace writer whose temporary finished complete tries names; otherwise no name is
  // tried and nothing is returned.
  const bool complete = mode_ == WriteMode::Replace && finish();
  std::optional<std::filesystem::path> placed;
  // Up to kFreeNameTries names are tried. A result other than Done or Failed moves on to the next
  // number, and Failed stops trying.
  for (int n = 1; complete && n <= kFreeNameTries && !placed; ++n) {
    const std::filesystem::path name = nameFor(n);
    const platform::Placed result = platform::placeNew(temporary_, name);
    if (result == platform::Placed::Failed) break;
    if (result == platform::Placed::Done) placed = name;
  }
  std::error_code ec;
  // The temporary is removed whether or not a name was taken; an error from the removal is
  // ignored.
  std::filesystem::remove(temporary_, ec);
  if (placed && !platform::syncFolder(placed->parent_path())) return std::nullopt;
  return placed;
}

void FieldWriter::writeLine(const std::vector<FieldItem>& items) {
  out_ << formatLine(items) << "\r\n";
}

bool FieldWriter::writeLineThrough(const std::vector<FieldItem>& items) {
  // Cleared for the same reason as in finish.
  errno = 0;
  writeLine(items);
  out_.flush();
  return ok() || failed();
}

std::string formatLine(const std::vector<FieldItem>& items, TextQuoting quoting) {
  std::string line;
  for (const FieldItem& item : items) {
    // Addresses are compared, so a comma goes before every item except the first.
    if (&item != &items.front()) line += ',';
    if (const auto* text = std::get_if<std::string>(&item))
      line += quoting == TextQuoting::Quoted ? '"' + *text + '"' : *text;
    else
      line += formatFileNumber(std::get<double>(item));
  }
  return line;
}

std::string formatFileNumber(double value) {
  // NaN and infinities are written as "0", which number() reads back.
  if (!std::isfinite(value)) return "0";
  return numeric::plainDecimal(value, 7);
}
