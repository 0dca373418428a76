#include "lang/fonts.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

#include "common/codepage.h"

namespace lang {

namespace {

// Controls of the main window that keep their design face and size in every
// language but show language texts: the detection status, the bank-2
// deviation caption and verdict, the element test's gas injectors 5 to 8.
std::vector<form::Control*> keptFaceLanguageText(form::Form1& m) {
  std::vector<form::Control*> kept = {&m.Label19, &m.Label37[9], &m.Text21[10]};
  for (int i = 6; i <= 9; ++i) kept.push_back(&m.Option9[i]);
  return kept;
}

// Controls whose design font stays in every language.
std::set<const form::Control*> designFontControls(form::Form1& m) {
  std::set<const form::Control*> keep = {&m.Label13,    &m.Label16[0],  &m.Label16[1],
                                         &m.Label30,    &m.Option11[0], &m.Option11[1],
                                         &m.Label37[8], &m.Text21[5],   &m.Text21[9]};
  for (form::Control* c : keptFaceLanguageText(m)) keep.insert(c);
  for (int i = 5; i <= 8; ++i) keep.insert(&m.Label2[i]);
  for (int i = 5; i <= 7; ++i) keep.insert(&m.Label31[i]);
  for (int i = 4; i <= 7; ++i) keep.insert(&m.Text22[i]);
  return keep;
}

}  // namespace

std::optional<form::Font> languageFont(int languageIndex) {
  switch (languageIndex) {
    case 3:
      return form::Font{"Arial", 10, true, kCharsetCyrillic};
    case 4:
      return form::Font{"Arial", 10, true, kCharsetGreek};
    default:
      return std::nullopt;
  }
}

int languageCharset(int languageIndex) {
  const std::optional<form::Font> font = languageFont(languageIndex);
  return font ? font->charset : kCharsetTurkish;
}

void multilangu(form::Forms& forms, const form::Font& font) {
  using Kind = form::ControlKind;
  form::Form1& m = forms.form1;
  const std::set<const form::Control*> keep = designFontControls(m);
  auto refont = [&](std::initializer_list<Kind> kinds) {
    for (form::Control* c : m.controls())
      if (std::find(kinds.begin(), kinds.end(), c->kind()) != kinds.end() && !keep.contains(c))
        c->setFont(font);
  };

  refont({Kind::CheckBox, Kind::ComboBox});
  refont({Kind::CommandButton});
  m.setFont(font);
  refont({Kind::Frame});
  refont({Kind::Label, Kind::OptionButton, Kind::TextBox});

  form::Form2& p = forms.form2;
  for (form::Control* c : std::initializer_list<form::Control*>{
           &p.Label1, &p.Label2[0], &p.Label2[1], &p.Label2[2], &p.Command4})
    c->setFont(font);

  // These keep their design face and size but show language texts (the
  // prompt's TAMAM, ÇIKIŞ, GERİ, the about window's KAPAT, the fault window
  // whole), so their letters must come from the language's character set, or
  // Cyrillic and Greek would show as Turkish. The fault texts of these
  // languages are English, the same letters in either set.
  form::Form5& faults = forms.form5;
  std::vector<form::Control*> languageText = keptFaceLanguageText(m);
  languageText.insert(languageText.end(),
                      {&p.Command1, &p.Command2, &p.Command3, &forms.form3.Command1, &faults,
                       &faults.List1, &faults.Command1, &faults.Command2});
  for (form::Control* c : languageText) {
    form::Font kept = c->font();
    kept.charset = font.charset;
    c->setFont(kept);
  }
}

}  // namespace lang
