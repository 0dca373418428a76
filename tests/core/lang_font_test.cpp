/*
 * Tests the fonts set when a language loads. The Russian and Greek languages move the controls
 * that show language texts to a bold 10-point Arial in their charset, keep a set of captions in
 * the Turkish charset, and give some controls only the new charset while they keep their design
 * face. Turkish, English and German keep every design font, compared with a snapshot taken before
 * start. A language file that fails to load changes no font.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/codepage.h"
#include "lang_fixture.h"

using namespace lang_test;

namespace {

// Fonts of forms 1, 2, 3 and 5, each form's own and each of its controls', keyed by address so
// they can be compared after start.
std::map<const form::Control*, form::Font> fontsOf(const form::Forms& forms) {
  std::map<const form::Control*, form::Font> fonts;
  for (const form::Form* form : std::initializer_list<const form::Form*>{
           &forms.form1, &forms.form2, &forms.form3, &forms.form5}) {
    fonts[form] = form->font();
    for (const form::Control* c : form->controls()) fonts[c] = c->font();
  }
  return fonts;
}

// Compares name, size, bold and charset.
bool sameFont(const form::Font& a, const form::Font& b) {
  return a.name == b.name && a.size == b.size && a.bold == b.bold && a.charset == b.charset;
}

}  // namespace

class LangScriptFont : public LangFixture,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LangScriptFont, ReFontsAllButTheControlsThatKeepTheirDesignFont) {
  // index picks the language in the fixture's list (3 Russian, 4 Greek); charset is the value its
  // fonts must then carry.
  const auto [index, charset] = GetParam();
  installNumberedLanguages(index);
  start();
  for (const form::Control* c : std::initializer_list<const form::Control*>{
           &f1,           &f1.Check1,       &f1.Check9,       &f1.Combo5,     &f1.Combo10,
           &f1.Command1,  &f1.Command64[3], &f1.Command68[0], &f1.Frame8[5],  &f1.Frame30[1],
           &f1.Frame34,   &f1.Label21[2],   &f1.Label2[4],    &f1.Option9[5], &f1.Option12[1],
           &f1.Text1[0],  &f1.Text11,       &f1.Text21[4],    &f2.Label1,     &f2.Label2[0],
           &f2.Label2[2], &f2.Command4}) {
    EXPECT_EQ(c->font().charset, charset) << c->fullName();
    EXPECT_EQ(c->font().name, "Arial") << c->fullName();
    EXPECT_EQ(c->font().size, 10) << c->fullName();
    EXPECT_TRUE(c->font().bold) << c->fullName();
  }
  // These captions keep the Turkish charset whatever the language.
  for (const form::Control* c : std::initializer_list<const form::Control*>{
           &f1.Label13, &f1.Label16[0], &f1.Label16[1], &f1.Label30, &f1.Option11[0],
           &f1.Option11[1], &f1.Label2[5], &f1.Label2[8], &f1.Label31[5], &f1.Label31[7],
           &f1.Label37[8], &f1.Text21[5], &f1.Text21[9], &f1.Text22[4], &f1.Text22[7],
           &f1.ProgressBar1})
    EXPECT_EQ(c->font().charset, lang::kCharsetTurkish) << c->fullName();
  // Controls that keep their design face but show language texts draw them
  // in the language's script: the prompt's and about window's buttons, the
  // detection status, the bank-2 deviation caption and verdict, the element
  // test's gas injectors 5 to 8 and the fault window.
  const form::Form5& faults = tool.forms.form5;
  for (const form::Control* c : std::initializer_list<const form::Control*>{
           &f2.Command1, &f2.Command2, &f2.Command3, &tool.forms.form3.Command1, &f1.Label19,
           &f1.Label37[9], &f1.Text21[10], &f1.Option9[6], &f1.Option9[9], &faults, &faults.List1,
           &faults.Command1, &faults.Command2}) {
    EXPECT_EQ(c->font().charset, charset) << c->fullName();
    // Their face or size stays off the Arial 10 of the re-fonted controls.
    EXPECT_FALSE(c->font().name == "Arial" && c->font().size == 10) << c->fullName();
  }
}

INSTANTIATE_TEST_SUITE_P(CyrillicAndGreek, LangScriptFont,
                         ::testing::Values(std::pair{3, 204}, std::pair{4, 161}));

TEST_F(LangFixture, SameByteIsCyrillicWhereLanguageTextsShowAndTurkishOnKeptCaptions) {
  installNumberedLanguages(3);
  // Item 4, which becomes Command1's text, is one byte; the same byte is put on two more controls
  // so it is decoded under each control's charset.
  writeSystemFile("Russian.lng", numberedFile(236, {{4, "\xC0"}}));
  start();
  f1.Label19.setText("\xC0");
  f1.Label37[8].setText("\xC0");

  EXPECT_EQ(lang::toUtf8(f1.Command1.text(), f1.Command1.font().charset), "А");  // U+0410
  EXPECT_EQ(lang::toUtf8(f1.Label19.text(), f1.Label19.font().charset), "А");
  // Label37[8] keeps the Turkish charset, so the same byte reads as a Latin letter.
  EXPECT_EQ(lang::toUtf8(f1.Label37[8].text(), f1.Label37[8].font().charset), "À");  // U+00C0
}

class LangLatinFont : public LangFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LangLatinFont, KeepsEveryDesignFont) {
  // Taken before any language is installed or loaded, so it holds the forms as designed.
  const auto design = fontsOf(tool.forms);
  installNumberedLanguages(GetParam());
  start();
  for (const auto& [control, font] : fontsOf(tool.forms))
    EXPECT_TRUE(sameFont(font, design.at(control))) << control->fullName();
}

INSTANTIATE_TEST_SUITE_P(TurkishEnglishGerman, LangLatinFont, ::testing::Values(0, 1, 2));

TEST_F(LangFixture, NoFontChangeWhenTheLanguageFileCannotBeLoaded) {
  installNumberedLanguages(3);
  // 200 items fall short of 236, so Russian fails to load and its charset is never applied.
  writeSystemFile("Russian.lng", numberedFile(200));
  start();
  EXPECT_EQ(f1.Command1.font().charset, lang::kCharsetTurkish);
  EXPECT_EQ(f1.Command1.text(), lang::cp1254("PROGRAMLAMA"));
}
