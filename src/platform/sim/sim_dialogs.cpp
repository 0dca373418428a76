/*
 * Scripted dialogs: each call logs its request, then takes the next queued answer.
 */
#include "platform/sim/sim_dialogs.h"

namespace platform::sim {

namespace {

// The next scripted answer; cancelled when none is left.
std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
  if (answers.empty()) return std::nullopt;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

// Message boxes keep their own answer queue; with none left the answer is Ok.
MessageResult SimDialogs::messageBox(const MessageBoxRequest& request) {
  messages.push_back(request);
  if (messageAnswers.empty()) return MessageResult::Ok;
  const MessageResult answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

std::optional<std::string> SimDialogs::openFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  return next(fileAnswers);
}

// Shares openFile's answer queue and request log, so open and save answers are scripted in one
// order.
std::optional<std::string> SimDialogs::saveFile(const FileDialogRequest& request) {
  return openFile(request);
}

std::optional<std::string> SimDialogs::askText(const TextRequest& request) {
  textRequests.push_back(request);
  return next(textAnswers);
}

// Only records the path; nothing is opened.
void SimDialogs::showDocument(const std::string& file) {
  documentsShown.push_back(file);
}

}  // namespace platform::sim
