/*
 * Checks that startup gets past broken language support files. Each case removes, shortens,
 * garbles or replaces by a folder one file in the system folder, and startup must then raise
 * exactly one warning that names the file while the language page keeps working. A case also says
 * whether the selected language's numbered "S" texts still load, or whether the Turkish texts
 * shipped in the data folder stand in. Further tests cover several broken files at once, a short
 * user copy of Turkish, a status file that cannot be stored to, and which file each tool message
 * comes from when a user file lacks it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/codepage.h"
#include "lang/language_files.h"
#include "lang_fixture.h"

using namespace lang_test;

namespace {

// One broken-file case; `what` names it in the test name and in failure output.
struct FailureCase {
  const char* what;
  std::function<void(const std::filesystem::path&)> breakFiles;  // the system folder
  const char* file;                                              // the file the message names
  const char* says;                                              // part of what the message says
  bool texts;                                                    // the language texts still load
};

// A folder where a support file belongs.
void replaceByFolder(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  // The folder is given a subfolder, so it is not empty.
  std::filesystem::create_directories(file / "inside");
}

// The language list with the selected second language named `name`.
void headerNaming(const std::filesystem::path& dir, const std::string& name) {
  // German follows as a third name; status.lng from installNumberedLanguages(1) selects index 1,
  // the named language.
  writeFile(dir / "header.lng", lines({"Turkish", name, "German", "EOF"}));
}

// gtest finds this through argument lookup, so a failing case prints its description in place of
// the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.what;
}

}  // namespace

class LangFailure : public LangFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LangFailure, ToolStartsAndOneMessageNamesTheFile) {
  const FailureCase& c = GetParam();
  // English is selected, so its files are English.lng and arizaen.mil.
  installNumberedLanguages(1);
  c.breakFiles(files.systemFilesDir);

  start();

  ASSERT_EQ(dialogs.messages.size(), 1u);
  const platform::MessageBoxRequest& box = dialogs.messages[0];
  // The leading slash and the closing quote make the file the last part of a quoted path, so a
  // name cannot match inside a longer one.
  EXPECT_NE(box.text.find(std::string("/") + c.file + "\""), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(c.says), std::string::npos) << box.text;
  EXPECT_EQ(box.title, " TAVREN ");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);

  if (c.texts) {
    // Item n of a numbered file reads "Sn": Command1 takes item 4 and MessageTable[0] item 165, so
    // the messages follow the first 164 items.
    EXPECT_EQ(f1.Command1.text(), "S4");
    EXPECT_EQ(st.MessageTable[0], "S165");
  } else {
    // The Turkish texts shipped with the program stand in.
    const lang::ItemsRead shipped = lang::readItems(
        std::filesystem::path(ECUTOOL_DATA_DIR) / "Turkish.lng", lang::kLanguageFileItems);
    ASSERT_EQ(shipped.status, lang::ItemsRead::Status::Complete);
    // lang::cp1254 turns the literal into the single-byte Turkish codepage that the controls hold.
    EXPECT_EQ(f1.Command1.text(), lang::cp1254("PROGRAMLAMA"));
    EXPECT_EQ(f1.Command19.text(), lang::cp1254("ÇIKIŞ"));
    // Each message must equal the shipped file's item that follows the kSlotCount control texts.
    for (int n = 0; n < LanguageState::kMessageCount; ++n)
      EXPECT_EQ(st.MessageTable[n], shipped.items[lang::kSlotCount + n]) << n;
    EXPECT_NE(st.MessageTable[43], "");
  }
  // The tool goes on: the language page still works and stores a choice.
  f1.Combo5.setListIndex(-1);
  // Cases that lose the list leave no item to choose.
  if (!f1.Combo5.items().empty()) {
    f1.Combo5.setListIndex(0);
    // The index is stored as decimal text ending in CRLF.
    EXPECT_EQ(readSystemFile("status.lng"), "0\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LangFailure,
    ::testing::Values(
        FailureCase{
            "header missing",
            [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "header.lng"); },
            "header.lng", "missing", false},
        FailureCase{"header without EOF",
                    [](const std::filesystem::path& dir) {
                      // Two names and no EOF line.
                      writeFile(dir / "header.lng", "Turkish\r\nEnglish\r\n");
                    },
                    "header.lng", "ends without EOF", true},
        FailureCase{"header with eleven names",
                    [](const std::filesystem::path& dir) {
                      // Eleven names, one more than the ten allowed.
                      writeFile(dir / "header.lng",
                                "A\r\nEnglish\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\n"
                                "K\r\nEOF\r\n");
                    },
                    "header.lng", "up to 10 language names", true},
        FailureCase{
            "status missing",
            [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "status.lng"); },
            "status.lng", "missing", false},
        FailureCase{
            "status not a number",
            [](const std::filesystem::path& dir) { writeFile(dir / "status.lng", "one\r\n"); },
            "status.lng", "holds \"one\"", false},
        FailureCase{
            "index names no language",
            [](const std::filesystem::path& dir) { writeFile(dir / "status.lng", "7\r\n"); },
            "status.lng", "selects language 7", false},
        FailureCase{
            "language file missing",
            [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "English.lng"); },
            "English.lng", "expected 236 texts", false},
        FailureCase{"language file short",
                    [](const std::filesystem::path& dir) {
                      // One item short of the 236 a language file needs.
                      writeFile(dir / "English.lng", numberedFile(235));
                    },
                    "English.lng", "holds only 235 items", false},
        FailureCase{
            "fault file missing",
            [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "arizaen.mil"); },
            "arizaen.mil", "expected 64 fault texts", true},
        FailureCase{"fault file short",
                    [](const std::filesystem::path& dir) {
                      // One item short of the 64 fault texts.
                      writeFile(dir / "arizaen.mil", numberedFile(63));
                    },
                    "arizaen.mil", "holds only 63 items", true},
        FailureCase{"header is a folder",
                    [](const std::filesystem::path& dir) { replaceByFolder(dir / "header.lng"); },
                    "header.lng", "missing or cannot be read", false},
        FailureCase{"language file is a folder",
                    [](const std::filesystem::path& dir) { replaceByFolder(dir / "English.lng"); },
                    "English.lng", "missing or cannot be read", false},
        FailureCase{"fault file is a folder",
                    [](const std::filesystem::path& dir) { replaceByFolder(dir / "arizaen.mil"); },
                    "arizaen.mil", "missing or cannot be read", true},
        FailureCase{"language name empty",
                    [](const std::filesystem::path& dir) { headerNaming(dir, ""); }, "header.lng",
                    "with a path or control characters", false},
        FailureCase{"language name starts with NUL",
                    [](const std::filesystem::path&
                           dir) { headerNaming(dir, std::string(1, '\0') + "English"); },
                    "header.lng", "with a path or control characters", false},
        FailureCase{"language name is a path",
                    [](const std::filesystem::path& dir) { headerNaming(dir, "../../English"); },
                    "header.lng", "with a path or control characters", false},
        FailureCase{"language name is the parent folder",
                    [](const std::filesystem::path& dir) { headerNaming(dir, ".."); }, "header.lng",
                    "with a path or control characters", false},
        FailureCase{"language name with a control character",
                    [](const std::filesystem::path& dir) { headerNaming(dir, "Eng\tlish"); },
                    "header.lng", "with a path or control characters", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so any other
      // character becomes '_', e.g. "header is a folder" gives "header_is_a_folder". The cast
      // keeps isalnum defined for bytes above 127.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(LangFixture, SeveralWrongFilesStillGiveOneMessage) {
  // Nothing installed at all.
  start();
  // Every file is missing, yet there is only one message, and it names header.lng.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("header.lng"), std::string::npos);
  EXPECT_TRUE(f1.Combo5.items().empty());
  // The shipped Turkish texts and fault texts stand in for the missing ones.
  const lang::ItemsRead faults =
      lang::readItems(std::filesystem::path(ECUTOOL_DATA_DIR) / "arizatr.mil", 64);
  ASSERT_EQ(faults.status, lang::ItemsRead::Status::Complete);
  EXPECT_EQ(st.FaultTexts[0], faults.items[0]);
  EXPECT_EQ(f1.Command1.text(), lang::cp1254("PROGRAMLAMA"));
  EXPECT_NE(st.MessageTable[0], "");
}

TEST_F(LangFixture, ABrokenUserCopyOfTurkishStillGivesTheShippedTexts) {
  // Turkish is selected, and its user copy is then cut to 10 items.
  installNumberedLanguages(0);
  writeSystemFile("Turkish.lng", numberedFile(10));
  start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("/Turkish.lng\" holds only 10 items"), std::string::npos);
  EXPECT_EQ(f1.Command1.text(), lang::cp1254("PROGRAMLAMA"));
  EXPECT_NE(st.MessageTable[43], "");
  // "S208" is what a full numbered file would give in this slot (164 + 43 + 1), so this shows the
  // text is not a numbered one.
  EXPECT_NE(st.MessageTable[43], "S208");
}

TEST_F(LangFixture, AStatusFileThatIsAFolderIsReportedLikeAMissingOne) {
  installNumberedLanguages(1);
  replaceByFolder(files.systemFilesDir / "status.lng");
  start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("/status.lng\" is missing or cannot be read"),
            std::string::npos)
      << dialogs.messages[0].text;
  // All five names are still listed, since header.lng is intact.
  EXPECT_EQ(f1.Combo5.items().size(), 5u);
}

TEST_F(LangFixture, AChoiceThatCannotBeStoredIsReportedAtOnce) {
  installNumberedLanguages(1);
  start();
  ASSERT_TRUE(dialogs.messages.empty());
  // Replacing the status file by a folder after start makes the next store fail.
  std::filesystem::remove(files.systemFilesDir / "status.lng");
  std::filesystem::create_directory(files.systemFilesDir / "status.lng");

  f1.Combo5.setListIndex(2);

  // The failure is reported right at the selection, in a single message.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("status.lng"), std::string::npos);
  EXPECT_NE(dialogs.messages[0].text.find("cannot be written"), std::string::npos);
}

TEST_F(LangFixture, EachToolMessageComesFromTheFirstFileThatHasIt) {
  const std::filesystem::path shipped(ECUTOOL_DATA_DIR);
  // Reads the tool messages that follow the first kLanguageFileItems items of a shipped file.
  const auto shippedMessages = [&](const char* file) {
    return lang::readItemsAfter(shipped / file, lang::kLanguageFileItems,
                                LanguageState::kToolMessageCount);
  };
  struct Case {
    const char* language;
    const char* fallback;  // the shipped file the missing messages come from
  };
  // A language with a shipped file falls back to that file; a name with none falls back to
  // Turkish.
  for (const Case& c : {Case{"English", "English.lng"}, Case{"Klingon", "Turkish.lng"}}) {
    // Reinstalled on each pass so the files of the pass before do not carry over; start then runs
    // again.
    installNumberedLanguages(1);
    writeSystemFile("header.lng", lang_test::lines({"Turkish", c.language, "EOF"}));
    // The user's copy has the first and third tool messages; the second is empty.
    writeSystemFile(std::string(c.language) + ".lng",
                    numberedFile(lang::kLanguageFileItems + 3, {{238, ""}}));
    start();
    const std::vector<std::string> fallback = shippedMessages(c.fallback);
    ASSERT_EQ(fallback.size(), static_cast<std::size_t>(LanguageState::kToolMessageCount));
    EXPECT_EQ(st.ToolMessages[0], "S237") << c.language;
    EXPECT_EQ(st.ToolMessages[1], fallback[1]) << c.language;
    EXPECT_EQ(st.ToolMessages[2], "S239") << c.language;
    // Message 3 and the last one lie past the end of the user file.
    EXPECT_EQ(st.ToolMessages[3], fallback[3]) << c.language;
    EXPECT_EQ(st.ToolMessages.back(), fallback.back()) << c.language;
  }
}
