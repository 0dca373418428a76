#include "form/menu_routines.h"
#include "common/text_file.h"
#include "lang/language.h"
#include "lang/language_files.h"

namespace lang {

namespace {

constexpr const char* kAccessCode = "71kvt58";

void setHeight(form::Control& c, int height) {
  form::Geometry g = c.geometry();
  g.height = height;
  c.setGeometry(g);
}

}  // namespace

void Language::openPage() {
  showPage(true);
}

void Language::closePage() {
  showPage(false);
}

// The page takes the place of the main menu and of its own two page buttons.
void Language::showPage(bool show) {
  form::Form1& m = s_.forms.form1;
  m.Frame34.setVisible(show);
  if (show)
    app::menukapat(m, s_.loop);
  else
    app::menuac(m, s_.loop);
  m.Command18.setVisible(!show);
  m.Command20.setVisible(!show);
}

// The new choice is only stored: texts and fonts change at the next start.
void Language::storeSelection() {
  const int index = s_.forms.form1.Combo5.listIndex();
  if (index < 0) return;
  s_.state.LanguageIndex = static_cast<std::uint8_t>(index);
  const std::filesystem::path file = systemFile(kStatusFile);
  FieldWriter out(file);
  if (out.ok()) out.writeLine({static_cast<double>(index)});
  if (!out.ok())
    fileProblem(fileProblemText(file, "cannot be written",
                                "a writable system files folder to keep the language choice"));
}

// A wrong code is ignored without a word.
void Language::checkAccessCode() {
  form::Form1& m = s_.forms.form1;
  if (equalsIgnoringCase(m.Text11.text(), kAccessCode)) {
    s_.state.ExpertView = true;
    setHeight(m.Frame32, 7935);
    setHeight(m.Frame25, 5535);
    setHeight(m.Frame18, 5535);
    m.Text6[16].setVisible(true);
    m.Label23[16].setVisible(true);
  }
  s_.loop.doEvents();
}

}  // namespace lang
