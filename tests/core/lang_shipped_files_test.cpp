#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/codepage.h"
#include "lang/language_files.h"
#include "lang_fixture.h"

namespace {

const std::filesystem::path kShipped = ECUTOOL_DATA_DIR;

struct Shipped {
  const char* name;
  int charset;
  const char* programming;  // the caption of Command1, in UTF-8
};

const Shipped kLanguages[] = {
    {"Turkish", lang::kCharsetTurkish, "PROGRAMLAMA"},
    {"English", lang::kCharsetTurkish, "PROGRAMMING"},
    {"German", lang::kCharsetTurkish, "PROGRAMMIERUNG"},
    {"Russian", lang::kCharsetCyrillic, "ПРОГРАММИРОВАНИЕ"},
    {"Greek", lang::kCharsetGreek, "ΠΡΟΓΡΑΜΜΑΤΙΣΜΟΣ"},
};

// Every item decodes without a hole and encodes back to the same bytes, and
// the file has exactly `count` items, one per CR LF line.
void expectClean(const std::filesystem::path& file, int count, int charset) {
  const lang::ItemsRead read = lang::readItems(file, count + 1);
  EXPECT_EQ(read.status, lang::ItemsRead::Status::Short) << file;
  EXPECT_EQ(read.items.size(), static_cast<std::size_t>(count)) << file;
  for (const std::string& item : read.items) {
    const std::string utf8 = lang::toUtf8(item, charset);
    EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << file << ": " << utf8;
    EXPECT_EQ(lang::fromUtf8(utf8, charset), item) << file << ": " << utf8;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << " byte " << i;
      ++lineEnds;
    }
  EXPECT_EQ(lineEnds, static_cast<std::size_t>(count)) << file;
}

}  // namespace

TEST(LangShippedFiles, EveryFileHasItsItemsInItsCodePage) {
  for (const Shipped& l : kLanguages)
    expectClean(kShipped / (std::string(l.name) + ".lng"),
                lang::kLanguageFileItems + LanguageState::kToolMessageCount, l.charset);
  for (const char* fault : {"arizatr.mil", "arizaen.mil", "arizaal.mil"})
    expectClean(kShipped / fault, LanguageState::kFaultCount, lang::kCharsetTurkish);
  expectClean(kShipped / "status.lng", 1, lang::kCharsetTurkish);
  expectClean(kShipped / "header.lng", 6, lang::kCharsetTurkish);
}

// A message of the tool's own that Turkish has, every language has.
TEST(LangShippedFiles, EveryLanguageHasEveryToolMessage) {
  const auto turkish = lang::readItemsAfter(kShipped / "Turkish.lng", lang::kLanguageFileItems,
                                            LanguageState::kToolMessageCount);
  for (const Shipped& l : kLanguages) {
    const auto items =
        lang::readItemsAfter(kShipped / (std::string(l.name) + ".lng"), lang::kLanguageFileItems,
                             LanguageState::kToolMessageCount);
    ASSERT_EQ(items.size(), turkish.size()) << l.name;
    for (std::size_t n = 0; n < items.size(); ++n)
      EXPECT_EQ(items[n].empty(), turkish[n].empty()) << l.name << " entry " << 72 + n;
  }
}

class LangShippedLanguage : public LangFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LangShippedLanguage, StartsCleanAndReadable) {
  const int index = GetParam();
  const Shipped& l = kLanguages[index];
  ASSERT_EQ(platform::prepareFileLocations(files, kShipped), "");
  writeSystemFile("status.lng", std::to_string(index) + "\r\n");

  start();

  EXPECT_TRUE(dialogs.messages.empty());
  // Each language under its own name, whichever language the window speaks.
  EXPECT_EQ(shownLanguages(),
            (std::vector<std::string>{"Türkçe", "English", "Deutsch", "Русский", "Ελληνικά"}));
  EXPECT_EQ(st.LanguageNames,
            (std::vector<std::string>{"Turkish", "English", "German", "Russian", "Greek"}));
  EXPECT_EQ(st.LanguageName, l.name);
  EXPECT_EQ(lang::toUtf8(f1.Command1.text(), f1.Command1.font().charset), l.programming);
  EXPECT_EQ(f1.Command1.font().charset, l.charset);
  EXPECT_FALSE(st.MessageTable[20].empty());
  EXPECT_FALSE(st.FaultTexts[0].empty());
  EXPECT_EQ(f1.Combo7.items().size(), 7u);
  EXPECT_EQ(f1.Combo9.items().size(), 2u);
  // Injector types carry names, not numbers ("TYPE 1").
  for (const std::string& type : f1.Combo7.items()) {
    EXPECT_GT(type.size(), 12u) << type;
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(type.back()))) << type;
  }
}

// The captions the design writes in Turkish at the controls: the Turkish file
// holds exactly the design's text, every other language its own.
TEST_P(LangShippedLanguage, DesignTurkishCaptionsAtTheControlsSpeakTheLanguage) {
  const int index = GetParam();
  ASSERT_EQ(platform::prepareFileLocations(files, kShipped), "");
  writeSystemFile("status.lng", std::to_string(index) + "\r\n");
  start();
  const form::Form5& faults = tool.forms.form5;
  std::vector<std::pair<const form::Control*, std::string>> captions = {
      {&f1.Command30, "BASLA"},
      {&f1.Command35, "BASLA"},
      {&faults.Command1, "SİL"},
      {&faults.Command2, "KAPAT"},
      {&f1.Label37[5], "T su. "},
      {&f1.Label23[10], "Nozul"},
      {&f1.Label41[0], "Tonb."},
      {&f1.SliderCaption[0], "Yüklü Ayar"},
      {&f1.SliderCaption[3], "Yüksüz rölanti ayarı"},
      {&f1.SliderEnd[0], "Fakir"},
      {&f1.SliderEnd[1], "Zengin"},
      {&f1.SliderEnd[6], "Zengin"},
      {&f1.SliderEnd[7], "Fakir"}};
  for (int n = 1; n <= 8; ++n)
    captions.emplace_back(&f1.Option9[1 + n], std::to_string(n) + ". gaz enj.");
  for (const auto& [control, turkish] : captions) {
    const std::string text = lang::toUtf8(control->text(), control->font().charset);
    if (index == 0)
      EXPECT_EQ(text, turkish) << control->fullName();
    else
      EXPECT_TRUE(!text.empty() && text != turkish) << control->fullName() << ": " << text;
  }
}

TEST(LangShippedFiles, TurkishHasNoEnglishLeftAndItsOwnLetters) {
  const lang::ItemsRead turkish =
      lang::readItems(kShipped / "Turkish.lng", lang::kLanguageFileItems);
  const lang::ItemsRead english =
      lang::readItems(kShipped / "English.lng", lang::kLanguageFileItems);
  ASSERT_EQ(turkish.status, lang::ItemsRead::Status::Complete);
  ASSERT_EQ(english.status, lang::ItemsRead::Status::Complete);
  // Words and symbols that are the same in both languages.
  const std::set<std::string> shared = {"TEST", "DeltaTonP (ms)", "volt"};
  for (int i = 0; i < lang::kLanguageFileItems; ++i) {
    const std::string& text = turkish.items[i];
    if (!text.empty() && !shared.count(text)) {
      EXPECT_NE(text, english.items[i]) << "item " << i + 1 << ": " << text;
    }
  }
  struct Caption {
    int slot;
    const char* text;
  };
  for (const Caption& c : {Caption{7, "TEŞHİS"}, Caption{16, "SÜRÜŞ KONFORU"}, Caption{17, "GEÇİŞ"},
                           Caption{69, "Dil"}})
    EXPECT_EQ(lang::toUtf8(turkish.items[c.slot - 1], lang::kCharsetTurkish), c.text);
}

INSTANTIATE_TEST_SUITE_P(AllFive, LangShippedLanguage, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(LangFixture, ShippedChoiceIsEnglish) {
  ASSERT_EQ(platform::prepareFileLocations(files, kShipped), "");
  start();
  EXPECT_EQ(st.LanguageIndex, 1);
  EXPECT_EQ(f1.Command5.text(), "EXIT");
}

// Another tool that opened the choice while this one starts reads it whole:
// the start puts a new file in place rather than rewriting the old one.
TEST_F(LangFixture, StartingLeavesTheChoiceWholeForAReaderThatHasItOpen) {
  ASSERT_EQ(platform::prepareFileLocations(files, kShipped), "");
  writeSystemFile("status.lng", " 3 \r\n");
  std::ifstream reader(files.systemFilesDir / "status.lng", std::ios::binary);
  start();
  EXPECT_EQ(st.LanguageIndex, 3);
  const std::string seen{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seen, " 3 \r\n");
  for (const auto& entry : std::filesystem::directory_iterator(files.systemFilesDir))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

namespace {

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A first start on a nearly full disk left a picture and a default file cut
// short; the next start puts whole copies in their place and keeps the
// fitter's own choice, and a copy that cannot be made is named once.
TEST_F(LangFixture, CopiesCutShortAreReplacedAndAFailedCopyIsNamedOnce) {
  namespace fs = std::filesystem;
  ASSERT_EQ(platform::prepareFileLocations(files, kShipped), "");
  const fs::path& system = files.systemFilesDir;
  fs::resize_file(system / "graf.bmp", fs::file_size(kShipped / "graf.bmp") / 2);
  fs::resize_file(system / "defaultart4.mrt", 0);
  // The choice as a fitter may have typed it: its size is not the shipped one's.
  writeSystemFile("status.lng", " 4 \r\n");

  ASSERT_EQ(platform::prepareFileLocations(files, kShipped, {lang::kStatusFile}), "");
  for (const char* name : {"graf.bmp", "defaultart4.mrt"})
    EXPECT_EQ(bytesOf(system / name), bytesOf(kShipped / name)) << name;
  EXPECT_EQ(bytesOf(system / "status.lng"), " 4 \r\n");

  // Folders where two files should go: both fail, one message names the first.
  for (const char* name : {"graf2.bmp", "defaultart6.mrt"}) {
    fs::remove(system / name);
    fs::create_directories(system / name / "x");
  }
  const std::string error = platform::prepareFileLocations(files, kShipped);
  EXPECT_NE(error.find("cannot install"), std::string::npos) << error;
  EXPECT_NE(error.find("and 1 more"), std::string::npos) << error;
  for (const auto& entry : fs::recursive_directory_iterator(system))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}
