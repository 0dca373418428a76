#pragma once

#include "form/form1.h"
#include "lang/language_state.h"

namespace lang {

// Gives the controls whose design captions no slot of the language file names
// their texts from the tool's own messages; a control whose message is empty
// keeps its design caption.
void applyToolCaptions(form::Forms& forms, const LanguageState& state);

}  // namespace lang
