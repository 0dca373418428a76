#include "platform/sim/sim_dialogs.h"

namespace platform::sim {

MessageResult SimDialogs::messageBox(const MessageBoxRequest& request) {
  messages.push_back(request);
  if (messageAnswers.empty()) return MessageResult::Ok;
  const MessageResult answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

std::optional<std::string> SimDialogs::openFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return std::nullopt;
  auto answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

std::optional<std::string> SimDialogs::saveFile(const FileDialogRequest& request) {
  return openFile(request);
}

std::optional<std::string> SimDialogs::askText(const TextRequest& request) {
  textRequests.push_back(request);
  if (textAnswers.empty()) return std::nullopt;
  auto answer = textAnswers.front();
  textAnswers.pop_front();
  return answer;
}

void SimDialogs::showDocument(const std::string& file) {
  documentsShown.push_back(file);
}

}  // namespace platform::sim
