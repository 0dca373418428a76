#pragma once

#include "form/form1.h"
#include "lang/language_state.h"

namespace pages {

// The calibration file page after a verified write: says so and disables
// its two buttons until the page is opened again.
void showWritten(form::Form1& f, const LanguageState& lang);

}  // namespace pages
