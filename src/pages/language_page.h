#pragma once

#include "form/form1.h"
#include "lang/language.h"
#include "lang/language_state.h"
#include "platform/core/event_loop.h"

namespace pages {

// The language page Frame34: the choice of language (stored for the next
// start) and the access code that opens the expert view.
class LanguagePage {
 public:
  LanguagePage(form::Form1& form, platform::EventLoop& loop, lang::Language& language,
               LanguageState& state);
  LanguagePage(const LanguagePage&) = delete;
  LanguagePage& operator=(const LanguagePage&) = delete;

 private:
  // The page takes the place of the main menu and of its own two page buttons.
  void show(bool shown);
  // A wrong code is ignored without a word.
  void checkAccessCode();

  form::Form1& f_;
  platform::EventLoop& loop_;
  lang::Language& language_;
  LanguageState& state_;
};

}  // namespace pages
