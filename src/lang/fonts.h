#pragma once

#include <optional>

#include "form/form1.h"

namespace lang {

// The font of the languages written in other scripts: Arial 10 bold with the
// Cyrillic set for index 3 and the Greek set for index 4. The other languages
// keep the design fonts.
std::optional<form::Font> languageFont(int languageIndex);
// The character set a language's texts are written in.
int languageCharset(int languageIndex);

// Gives `font` to the main window and its check and combo boxes, buttons,
// frames, labels, option buttons and text boxes, and to the prompt's message
// lines and "KAPAT", except the controls that keep their design font; those
// of them that show language texts, and the prompt's other buttons, the about
// window's button and the fault window, take the font's character set only.
void multilangu(form::Forms& forms, const form::Font& font);

}  // namespace lang
