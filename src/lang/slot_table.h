#pragma once

#include <array>
#include <string>
#include <vector>

#include "form/form1.h"
#include "lang/language_files.h"
#include "lang/language_state.h"

namespace lang {

// What one slot of a language file does with its text. A slot with nothing
// set is read and dropped.
struct SlotUse {
  std::vector<form::Control*> captions;  // every control gets the text as caption
  form::Control* list = nullptr;         // the text is appended to this list
  std::string* kept = nullptr;           // the text is also kept here
};

// Slot n (1 to 164) is entry n; entry 0 is unused.
using SlotTable = std::array<SlotUse, kSlotCount + 1>;

SlotTable languageSlots(form::Forms& forms, LanguageState& state);

}  // namespace lang
