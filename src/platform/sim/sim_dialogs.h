#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dialogs.h"

namespace platform::sim {

// Dialogs that answer from a script and remember what they were asked.
class SimDialogs : public Dialogs {
 public:
  MessageResult messageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<std::string> askText(const TextRequest& request) override;
  void showDocument(const std::string& file) override;

  // Answers used in order; when none is scripted a message box answers OK
  // and a file dialog is cancelled.
  std::deque<MessageResult> messageAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  // Typed lines; none scripted cancels.
  std::deque<std::optional<std::string>> textAnswers;

  std::vector<MessageBoxRequest> messages;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<TextRequest> textRequests;
  std::vector<std::string> documentsShown;
};

}  // namespace platform::sim
