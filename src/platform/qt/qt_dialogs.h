#pragma once

#include "platform/core/dialogs.h"

class QWidget;

namespace platform::qt {

class QtDialogs : public Dialogs {
 public:
  void setParent(QWidget* parent) { parent_ = parent; }
  MessageResult messageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace platform::qt
