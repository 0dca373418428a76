#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/core/dialogs.h"

namespace cli {

// Dialogs without a screen: messages go to standard error in UTF-8 and are
// answered OK (whoever runs the command asked for what follows); file
// dialogs answer with the file the command line named.
class CliDialogs : public platform::Dialogs {
 public:
  explicit CliDialogs(std::ostream& err) : err_(err) {}

  void setFile(std::string file) { file_ = std::move(file); }

  platform::MessageResult messageBox(const platform::MessageBoxRequest& request) override;
  std::optional<std::string> openFile(const platform::FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const platform::FileDialogRequest& request) override;
  // The command line names everything it needs: nothing is typed or opened.
  std::optional<std::string> askText(const platform::TextRequest&) override { return std::nullopt; }
  void showDocument(const std::string&) override {}

 private:
  std::ostream& err_;
  std::optional<std::string> file_;
};

// The tool's 8-bit text as one or more UTF-8 lines without surrounding blanks.
std::string terminalText(const std::string& bytes, int charset);

}  // namespace cli
