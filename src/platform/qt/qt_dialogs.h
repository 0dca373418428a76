#pragma once

#include <functional>
#include <string>

#include "platform/core/dialogs.h"

class QString;
class QWidget;

namespace platform::qt {

class QtDialogs : public Dialogs {
 public:
  // Texts come as 8-bit code-page bytes; `decode` turns them into UTF-8 by
  // the character set the request names.
  using Decoder = std::function<std::string(const std::string& bytes, int charset)>;
  explicit QtDialogs(Decoder decode) : decode_(std::move(decode)) {}

  void setParent(QWidget* parent) { parent_ = parent; }
  MessageResult messageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  std::optional<std::string> askText(const TextRequest& request) override;
  void showDocument(const std::string& file) override;

 private:
  QString text(const std::string& bytes, int charset) const;

  Decoder decode_;
  QWidget* parent_ = nullptr;
};

}  // namespace platform::qt
