#pragma once

#include <string>

#include "form/form1.h"

namespace form {

// The prompt window as the routines that run long operations use it: modal in
// effect (while it shows, the main window takes no input), with either its
// buttons or a progress bar that Timer20 moves on. Owns Timer20.
class Prompt {
 public:
  explicit Prompt(Forms& forms);
  Prompt(const Prompt&) = delete;
  Prompt& operator=(const Prompt&) = delete;

  void show();
  void hide();
  // Hides TAMAM, ÇIKIŞ and GERİ (and KAPAT when `hideClose`), empties the
  // bar and shows `message` above it.
  void showProgress(const std::string& message, bool hideClose);
  // Ends a failed operation: the bar stops and gives way to KAPAT.
  void showFailure(const std::string& message, const std::string& detail1,
                   const std::string& detail2);
  // The bar moves on by one every `intervalMs` until stopped.
  void animate(int intervalMs);
  void stopAnimation();
  void setProgress(int value);
  // Sets the interval the bar will move at when animated again.
  void setAnimationInterval(int intervalMs);

 private:
  Forms& f_;
};

}  // namespace form
