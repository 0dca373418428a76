/*
 * Puts the completed message on Label7 and disables Command25 and Command26.
 */
#include "pages/write_result.h"

#include "lang/messages.h"

namespace pages {

void showWritten(form::Form1& f, const LanguageState& lang) {
  f.Label7.setText(lang.message(msg::kCompleted));
  f.Command25.setEnabled(false);
  f.Command26.setEnabled(false);
}

}  // namespace pages
