/*
 * Checks that the language loader, run through the fixture's start(), moves the numbered items of
 * a language file into form controls, state fields, message tables and list boxes, and that it
 * drops the slots it reads but does not use. The expectations assume each item n of a numbered
 * file reads "S<n>", so every check names a slot by its number. Other tests cover how commas and
 * quotes split items, the fault-text file, where the header's language list ends, how the saved
 * choice in status.lng is read and written back, opening and closing the language page, and the
 * access code that opens the expert view.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lang/messages.h"
#include "lang_fixture.h"

using namespace lang_test;

namespace {

// Builds the text that slot n is expected to hold; S(30) is "S30". A control that shows S(30)
// therefore read slot 30.
std::string S(int n) {
  return "S" + std::to_string(n);
}

// Slots that are read and dropped.
const std::vector<int> kIgnoredSlots = {15,  31,  51,  52,  57,  58,  74,  81,  91,  92,  93,
                                        94,  95,  96,  97,  98,  99,  118, 119, 130, 131, 139,
                                        140, 141, 142, 144, 145, 148, 150, 152, 153, 157, 164};

}  // namespace

// A load with no dialog is required first, so a failed read cannot pass for wrong captions further
// down.
TEST_F(LangFixture, SlotsReachTheirControlsAndKeptTexts) {
  installNumberedLanguages(1);
  start();
  ASSERT_TRUE(dialogs.messages.empty());

  // Slots are 1-based, and one slot may feed several controls: slot 9 feeds four commands, and
  // slots 20, 29, 30, 35, 38 and 137 each feed two.
  const std::vector<std::pair<const form::Control*, int>> expected = {
      {&f1.Frame14, 1},      {&f1.Command48, 3},     {&f1.Command1, 4},
      {&f1.Command4, 8},     {&f2.Command2, 9},      {&f1.Command5, 9},
      {&f1.Command19, 9},    {&f1.Command29, 9},     {&f1.Command11, 14},
      {&f1.Command8, 16},    {&f1.Command31, 20},    {&f1.Frame32, 20},
      {&f1.Label14, 23},     {&f1.Frame5, 24},       {&f1.Command20, 28},
      {&f1.Command25, 29},   {&f1.Command59, 29},    {&f2.Command1, 30},
      {&f1.Command60, 30},   {&f1.Command61, 32},    {&tool.forms.form3.Command1, 35},
      {&f2.Command4, 35},    {&f2.Command3, 38},     {&f1.Command68[1], 38},
      {&f1.Label73[3], 42},  {&f1.Label2[1], 46},    {&f1.Frame23, 56},
      {&f1.Label4[0], 59},   {&f1.Label4[3], 62},    {&f1.Label5[0], 63},
      {&f1.Label5[3], 66},   {&f1.Label21[2], 69},   {&f1.Label1[0], 72},
      {&f1.Label18[0], 75},  {&f1.Label18[3], 78},   {&f1.Label17[5], 85},
      {&f1.Frame8[0], 108},  {&f1.Option1[5], 109},  {&f1.Option1[9], 113},
      {&f1.Option8[0], 120}, {&f1.Option12[1], 121}, {&f1.Check9, 125},
      {&f1.Option5[3], 137}, {&f1.Option10[3], 137}, {&f1.Option10[0], 138},
      {&f1.Option7[2], 143}, {&f1.Check7, 154},      {&f1.Option2[2], 160},
      {&f1.Command50, 163},
  };
  // fullName in the failure message shows which control read the wrong slot.
  for (const auto& [control, slot] : expected)
    EXPECT_EQ(control->text(), S(slot)) << control->fullName();

  // Some slots fill state fields rather than controls; slots 88, 89 and 90 give the three
  // injection type names in that order.
  EXPECT_EQ(st.StartText, S(30));
  EXPECT_EQ(st.StopText, S(32));
  EXPECT_EQ(st.CalibrateText, S(39));
  EXPECT_EQ(st.InjectionTypeNames, (std::array<std::string, 3>{S(88), S(89), S(90)}));
}

// The texts and list items of the three forms are gathered, and no ignored slot's text may appear
// among them. Only these three forms are searched.
TEST_F(LangFixture, IgnoredSlotsReachNoControl) {
  installNumberedLanguages(1);
  start();
  std::set<std::string> shown;
  for (const form::Form* form :
       std::initializer_list<const form::Form*>{&f1, &f2, &tool.forms.form3})
    for (const form::Control* c : form->controls()) {
      shown.insert(c->text());
      // List items are included so that a dropped slot cannot show up inside a combo list.
      shown.insert(c->items().begin(), c->items().end());
    }
  for (int slot : kIgnoredSlots) EXPECT_FALSE(shown.contains(S(slot))) << "slot " << slot;
}

TEST_F(LangFixture, MessagesFollowTheSlotsAndBankButtonsShowEntry20) {
  installNumberedLanguages(1);
  start();
  // Message n comes from slot 165 + n, so message 0 is "S165" and message 71 is "S236".
  for (int n = 0; n < LanguageState::kMessageCount; ++n) EXPECT_EQ(st.MessageTable[n], S(165 + n));
  // All four Command64 buttons show message 20, which is slot 185.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f1.Command64[i].text(), st.MessageTable[20]);
}

// Items already in a list stay in front. Combo9 keeps "design" and then gets slots 86 and 87;
// Combo7 gets the seven slots 100 to 106.
TEST_F(LangFixture, ListSlotsAppendInFileOrderAfterExistingItems) {
  installNumberedLanguages(1);
  f1.Combo9.addItem("design");
  start();
  EXPECT_EQ(f1.Combo9.items(), (std::vector<std::string>{"design", S(86), S(87)}));
  EXPECT_EQ(f1.Combo7.items(),
            (std::vector<std::string>{S(100), S(101), S(102), S(103), S(104), S(105), S(106)}));
}

// The unquoted comma makes slot 4 two items, so "RAMMING" lands in slot 5 (Command12) and every
// later item moves up by one. Command2, which normally reads slot 6, gets "S5", and message 0,
// normally slot 165, gets "S164". Message 71 ends with "S235", the file's last item.
TEST_F(LangFixture, UnquotedCommaShiftsEveryLaterSlot) {
  installNumberedLanguages(1);
  writeSystemFile("English.lng", numberedFile(236, {{4, "PROG,RAMMING"}}));
  start();
  EXPECT_EQ(f1.Command1.text(), "PROG");
  EXPECT_EQ(f1.Command12.text(), "RAMMING");
  EXPECT_EQ(f1.Command2.text(), S(5));
  EXPECT_EQ(st.MessageTable[0], S(164));
  EXPECT_EQ(st.MessageTable[71], S(235));
}

// An empty item still takes up its slot. Quotes are removed, while the spaces and the comma inside
// them stay. Message 71 still reads slot 236, which shows that nothing moved.
TEST_F(LangFixture, QuotedAndEmptyItemsKeepTheSlotCount) {
  installNumberedLanguages(1);
  writeSystemFile("English.lng", numberedFile(236, {{4, ""}, {37, "\"  NEXT, >\""}}));
  start();
  EXPECT_EQ(f1.Command1.text(), "");
  EXPECT_EQ(f1.Command12.text(), S(5));
  EXPECT_EQ(f1.Command68[0].text(), "  NEXT, >");
  EXPECT_EQ(f1.Command68[1].text(), S(38));
  EXPECT_EQ(st.MessageTable[71], S(236));
}

// Language 2 reads arizaal.mil. FaultTexts[i] takes item i + 1: a quoted comma stays inside the
// item, an empty item stays empty, and the line after item 64 is dropped without a dialog.
TEST_F(LangFixture, FaultTextsComeFromTheLanguagesFile) {
  installNumberedLanguages(2);
  writeSystemFile("arizaal.mil", numberedFile(64, {{1, "\"Fehler, 1\""}, {3, ""}}) + "extra\r\n");
  start();
  ASSERT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(st.FaultTexts[0], "Fehler, 1");
  EXPECT_EQ(st.FaultTexts[1], S(2));
  EXPECT_EQ(st.FaultTexts[2], "");
  EXPECT_EQ(st.FaultTexts[63], S(64));
}

// The language list ends at the first "EOF" in any letter case, except that an "EOF" on the first
// line is listed as a name. Names that the program's own language files name are shown in their
// own letters.
TEST_F(LangFixture, LanguageListEndsAtEofInAnyCase) {
  struct Case {
    const char* what;
    std::vector<std::string> header;
    std::vector<std::string> listed;
    // As the list shows them: in their own letters where a language file
    // (here the program's own copy) names its language.
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"upper case",
       {"Turkish", "English", "EOF", "German"},
       {"Turkish", "English"},
       {"Türkçe", "English"}},
      {"lower case",
       {"Turkish", "English", "eof", "German"},
       {"Turkish", "English"},
       {"Türkçe", "English"}},
      {"mixed case", {"Turkish", "eOf"}, {"Turkish"}, {"Türkçe"}},
      {"EOF first is listed",
       {"EOF", "Turkish", "EOF", "English"},
       {"EOF", "Turkish"},
       {"EOF", "Türkçe"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty Combo5, so the check covers only the names its own load
    // added.
    f1.Combo5.clearItems();
    writeSystemFile("header.lng", lines(c.header));
    writeSystemFile("status.lng", "0\r\n");
    // loadAtStartup is called directly, so all cases run in one fixture, each with its own header.
    tool.language.loadAtStartup();
    EXPECT_EQ(shownLanguages(), c.shown) << c.what;
    EXPECT_EQ(st.LanguageNames, c.listed) << c.what;
  }
}

TEST_F(LangFixture, StartUpSelectsTheSavedLanguageAndWritesTheChoiceAgain) {
  installNumberedLanguages(2);
  // The saved index is read despite its spaces and its missing line end. Start writes it back as
  // "2\r\n".
  writeSystemFile("status.lng", " 2 ");
  start();
  EXPECT_EQ(f1.Combo5.listIndex(), 2);
  EXPECT_EQ(st.LanguageIndex, 2);
  EXPECT_EQ(st.LanguageName, "German");
  EXPECT_EQ(readSystemFile("status.lng"), "2\r\n");
}

// The choice is written to status.lng at once. Captions, the font charset and LanguageName stay
// those of the language loaded at start, and no dialog appears.
TEST_F(LangFixture, ChoosingALanguageRewritesStatusAtOnceAndChangesNothingElse) {
  installNumberedLanguages(1);
  start();
  const std::string caption = f1.Command1.text();
  const form::Font font = f1.Command1.font();

  f1.Combo5.setListIndex(3);

  EXPECT_EQ(readSystemFile("status.lng"), "3\r\n");
  EXPECT_EQ(st.LanguageIndex, 3);
  EXPECT_EQ(f1.Command1.text(), caption);
  EXPECT_EQ(f1.Command1.font().charset, font.charset);
  EXPECT_EQ(st.LanguageName, "English");
  EXPECT_TRUE(dialogs.messages.empty());
}

// Command18 shows Frame34 and hides the menu buttons. Command19 hides the frame and shows the
// buttons again. No language needs to be loaded for this.
TEST_F(LangFixture, LanguagePageOpensOverTheMenuAndClosesBackToIt) {
  f1.Command18.click();
  EXPECT_TRUE(f1.Frame34.visible());
  EXPECT_FALSE(f1.Command1.visible());
  EXPECT_FALSE(f1.Command18.visible());
  EXPECT_FALSE(f1.Command20.visible());

  f1.Command19.click();
  EXPECT_FALSE(f1.Frame34.visible());
  EXPECT_TRUE(f1.Command1.visible());
  EXPECT_TRUE(f1.Command5.visible());
  EXPECT_TRUE(f1.Command18.visible());
  EXPECT_TRUE(f1.Command20.visible());
}

// SAVE stores nothing more (the choice was stored when made) but says when
// the language changes; the window keeps its language until then.
TEST_F(LangFixture, LanguagePageSaveSaysTheLanguageChangesAtTheNextStart) {
  // The note stays hidden until SAVE (Command59) is clicked. The note's text must be a non-empty
  // kLanguageNextStart message.
  installNumberedLanguages(1);
  start();
  const std::string caption = f1.Command1.text();
  f1.Command18.click();
  EXPECT_FALSE(f1.LabelLanguageNote.visible());
  f1.Combo5.setListIndex(3);
  f1.Command59.click();
  EXPECT_TRUE(f1.LabelLanguageNote.visible());
  EXPECT_FALSE(st.message(msg::kLanguageNextStart).empty());
  EXPECT_EQ(f1.LabelLanguageNote.text(), st.message(msg::kLanguageNextStart));
  EXPECT_EQ(f1.Command1.text(), caption);
  EXPECT_EQ(readSystemFile("status.lng"), "3\r\n");
}

// Each parameter is typed into Text11 before SAVE is clicked.
class LangAccessCode : public LangFixture, public ::testing::WithParamInterface<const char*> {};

// A matching code sets ExpertView, grows Frame32 from 8775 to 7935 in height, and shows item 16 of
// Text6 and Label23, all without a dialog.
TEST_P(LangAccessCode, OpensTheExpertViewWhateverTheLetterCase) {
  f1.Text11.setText(GetParam());
  f1.Command59.click();
  EXPECT_TRUE(st.ExpertView);
  EXPECT_EQ(f1.Frame32.geometry().height, 7935);
  EXPECT_EQ(f1.Frame25.geometry().height, 5535);
  EXPECT_EQ(f1.Frame18.geometry().height, 5535);
  EXPECT_TRUE(f1.Text6[16].visible());
  EXPECT_TRUE(f1.Label23[16].visible());
  EXPECT_TRUE(dialogs.messages.empty());
}

// The three spellings differ only in letter case.
INSTANTIATE_TEST_SUITE_P(Codes, LangAccessCode, ::testing::Values("71kvt58", "71KVT58", "71Kvt58"));

// A code one character short, one character long, empty, or with a leading space opens nothing.
// The leading-space case shows that the text is not trimmed. Text11 keeps what was typed, and no
// dialog appears for any case.
TEST_F(LangFixture, WrongAccessCodeIsIgnoredSilently) {
  for (const char* code : {"71kvt5", "71kvt588", "", " 71kvt58"}) {
    f1.Text11.setText(code);
    f1.Command59.click();
    EXPECT_FALSE(st.ExpertView) << code;
    EXPECT_EQ(f1.Text11.text(), code);
    EXPECT_EQ(f1.Frame32.geometry().height, 8775) << code;
    EXPECT_FALSE(f1.Text6[16].visible()) << code;
  }
  EXPECT_TRUE(dialogs.messages.empty());
}
