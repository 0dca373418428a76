#pragma once

#include <optional>
#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Warning, Information };
enum class MessageResult { Ok, Cancel };

// Texts are the tool's 8-bit bytes; charset says how to draw them
// (0 = code page 1254, 204 = 1251, 161 = 1253).
struct MessageBoxRequest {
  std::string text;
  std::string title;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int charset = 0;
};

struct FileDialogRequest {
  std::string title;
  std::string directory;
  std::string filter;  // e.g. "Recordings (*.dta)"
  std::string defaultSuffix;
};

// A line of text to type; `label` in the tool's 8-bit bytes.
struct TextRequest {
  std::string title;
  std::string label;
  int charset = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MessageResult messageBox(const MessageBoxRequest& request) = 0;
  // An empty optional means the user cancelled.
  virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
  // The typed line in UTF-8; empty optional when cancelled.
  virtual std::optional<std::string> askText(const TextRequest& request) = 0;
  // Opens a finished document (a report) in the desktop's viewer.
  virtual void showDocument(const std::string& file) = 0;
};

}  // namespace platform
