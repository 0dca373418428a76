#include "pages/language_page.h"

#include "form/menu_routines.h"
#include "lang/language_files.h"
#include "lang/messages.h"

namespace pages {

namespace {

constexpr const char* kAccessCode = "71kvt58";

void setHeight(form::Control& c, int height) {
  form::Geometry g = c.geometry();
  g.height = height;
  c.setGeometry(g);
}

}  // namespace

LanguagePage::LanguagePage(form::Form1& form, platform::EventLoop& loop, lang::Language& language,
                           LanguageState& state)
    : f_(form), loop_(loop), language_(language), state_(state) {
  f_.Command18.onClick = [this] { show(true); };
  f_.Command19.onClick = [this] { show(false); };
  f_.Combo5.onClick = [this] { language_.storeSelection(f_.Combo5.listIndex()); };
  f_.Command59.onClick = [this] { checkAccessCode(); };
}

void LanguagePage::show(bool shown) {
  f_.Frame34.setVisible(shown);
  f_.LabelLanguageNote.setVisible(false);
  if (shown)
    form::menukapat(f_, loop_);
  else
    form::menuac(f_, loop_);
  // The tools group's buttons make way for the page and come back after it.
  const auto groups = form::pageButtonGroups(f_);
  for (form::CommandButton* b : groups[4]) b->setVisible(!shown);
}

void LanguagePage::checkAccessCode() {
  // The choice is kept as soon as it is made; SAVE says when it takes effect.
  f_.LabelLanguageNote.setText(state_.message(msg::kLanguageNextStart));
  f_.LabelLanguageNote.setVisible(true);
  if (lang::equalsIgnoringCase(f_.Text11.text(), kAccessCode)) {
    state_.ExpertView = true;
    setHeight(f_.Frame32, 7935);
    setHeight(f_.Frame25, 5535);
    setHeight(f_.Frame18, 5535);
    f_.Text6[16].setVisible(true);
    f_.Label23[16].setVisible(true);
  }
  loop_.doEvents();
}

}  // namespace pages
