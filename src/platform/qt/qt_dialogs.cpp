/*
 * Puts the platform dialogs on Qt widgets, each opened modally over the widget given to setParent.
 * Message boxes and text prompts pass their titles and labels through the decoder by the request's
 * character set first. File dialog titles, folders and filters are taken as UTF-8 as they stand.
 * Every dialog that ends without a choice comes back as std::nullopt, or as Ok for a message box.
 */
#include "platform/qt/qt_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace platform::qt {

// Runs the decoder, then reads its UTF-8 result into a QString.
QString QtDialogs::text(const std::string& bytes, int charset) const {
  return QString::fromStdString(decode_(bytes, charset));
}

MessageResult QtDialogs::messageBox(const MessageBoxRequest& r) {
  QMessageBox box(parent_);
  box.setWindowTitle(text(r.title, r.charset));
  box.setText(text(r.text, r.charset));
  // Any icon other than Warning or Information shows no icon.
  box.setIcon(r.icon == MessageIcon::Warning       ? QMessageBox::Warning
              : r.icon == MessageIcon::Information ? QMessageBox::Information
                                                   : QMessageBox::NoIcon);
  box.setStandardButtons(r.buttons == MessageButtons::OkCancel
                             ? QMessageBox::Ok | QMessageBox::Cancel
                             : QMessageBox::Ok);
  // Any way the box closes other than the Cancel button counts as Ok.
  return box.exec() == QMessageBox::Cancel ? MessageResult::Cancel : MessageResult::Ok;
}

std::optional<std::string> QtDialogs::openFile(const FileDialogRequest& r) {
  const QString file = QFileDialog::getOpenFileName(parent_, QString::fromStdString(r.title),
                                                    QString::fromStdString(r.directory),
                                                    QString::fromStdString(r.filter));
  // Qt gives an empty name when the dialog is cancelled.
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogRequest& r) {
  QFileDialog dialog(parent_, QString::fromStdString(r.title), QString::fromStdString(r.directory),
                     QString::fromStdString(r.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds the suffix when the typed name has none.
  dialog.setDefaultSuffix(QString::fromStdString(r.defaultSuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDialogs::askText(const TextRequest& r) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(text(r.title, r.charset));
  dialog.setLabelText(text(r.label, r.charset));
  dialog.setInputMode(QInputDialog::TextInput);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

// Opens the file with the desktop's handler for its type; a failure is not reported.
void QtDialogs::showDocument(const std::string& file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

}  // namespace platform::qt
