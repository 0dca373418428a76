#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/core/dialogs.h"

namespace cli {

// Dialogs without a screen: messages go to standard error in UTF-8; file
// dialogs answer with the file the command line named (their title, which
// may say what the file must be, goes to standard error too). Nobody is
// there to answer a question: only the one the command itself asks for (the
// command line named the job) is answered yes; any other is answered no and
// kept, so the command ends without doing what it guarded, unless --force
// answers every question yes.
class CliDialogs : public platform::Dialogs {
 public:
  explicit CliDialogs(std::ostream& err) : err_(err) {}

  void setFile(std::string file) { file_ = std::move(file); }
  void setForce(bool force) { force_ = force; }
  // The question (its text as the tool asks it) that the command's own
  // invocation answers yes.
  void answeredByCommand(std::string question) { ownQuestion_ = std::move(question); }
  // The first question answered no for want of --force.
  const std::optional<std::string>& refusedQuestion() const { return refused_; }

  platform::MessageResult messageBox(const platform::MessageBoxRequest& request) override;
  std::optional<std::string> openFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const platform::FileDialogRequest& request) override;
  // The command line names everything it needs: nothing is typed or opened.
  std::optional<std::string> askText(const platform::TextRequest&) override { return std::nullopt; }
  void showDocument(const std::string&) override {}

 private:
  std::ostream& err_;
  std::optional<std::string> file_;
  bool force_ = false;
  std::string ownQuestion_;
  std::optional<std::string> refused_;
};

// The tool's 8-bit text as one or more UTF-8 lines without surrounding blanks.
std::string terminalText(const std::string& bytes, int charset);

}  // namespace cli
