/*
 * Implements the screenless dialogs and converts the tool's 8-bit text into trimmed UTF-8 for the
 * terminal.
 */
#include "cli/cli_dialogs.h"

#include "common/codepage.h"

namespace cli {

std::string terminalText(const std::string& bytes, int charset) {
  std::string text = lang::toUtf8(bytes, charset);
  // Carriage returns become newlines, so text with CR-only line ends prints as separate lines.
  for (char& c : text)
    if (c == '\r') c = '\n';
  const auto first = text.find_first_not_of(" \n");
  // Text that is all blanks yields an empty string. Otherwise, leading and trailing spaces and
  // newlines are cut.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

platform::MessageResult CliDialogs::messageBox(const platform::MessageBoxRequest& request) {
  err_ << terminalText(request.text, request.charset) << '\n' << std::flush;
  // An Ok-only box needs no answer. The command's own question must match ownQuestion_ byte for
  // byte.
  if (request.buttons == platform::MessageButtons::Ok || force_ || request.text == ownQuestion_)
    return platform::MessageResult::Ok;
  // Only the first refusal is kept, so main reports the earliest unanswered question.
  if (!refused_) refused_ = request.text;
  return platform::MessageResult::Cancel;
}

std::optional<std::string> CliDialogs::openFile(const platform::FileDialogRequest& request) {
  // A file dialog's title is UTF-8 already.
  if (!request.title.empty()) err_ << request.title << '\n' << std::flush;
  return file_;
}

std::optional<std::string> CliDialogs::saveFile(const platform::FileDialogRequest&) {
  return file_;
}

}  // namespace cli
