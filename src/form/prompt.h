#pragma once

#include "form/form1.h"

namespace app {

// The prompt window is modal in effect: while it shows, the main window
// takes no input.
inline void showPrompt(form::Forms& f) {
  f.form2.setVisible(true);
  f.form1.setEnabled(false);
}

inline void hidePrompt(form::Forms& f) {
  f.form2.setVisible(false);
  f.form1.setEnabled(true);
}

}  // namespace app
