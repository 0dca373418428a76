/*
 * Checks the text codecs behind calibration and factory default files, the rules for names under
 * the user folder, and how FieldReader and FieldWriter handle lines and replaced files. Most tests
 * build text in memory and hand it to FieldReader::fromText. They then inspect the std::variant a
 * read returns: the decoded contents on success, or a FileProblem giving its kind and 1-based
 * line. The rebuild test runs data_table::decode, and optionally calibration_file::decodeInto,
 * before data_table::rebuild to show that an unchanged value keeps its stored word. The folder and
 * writer tests work in scratch folders under the system temporary directory and remove them at the
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "calibration/table_rebuild.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "config/default_file.h"
#include "config/user_folders.h"

namespace fs = std::filesystem;

namespace {

// Ends every item with CRLF, the last one included, so the text has the layout of a saved file
// that has a final line end.
std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + "\r\n";
  return text;
}

// A good calibration file: table words 1 to 42 as their line numbers, then
// the image of a block whose entry i is i.
std::vector<std::string> goodFileLines() {
  std::vector<std::string> lines;
  // Word w holds w + 1, so each table line's value equals its own 1-based line number, and a
  // misplaced word shows as a wrong number.
  for (int w = 0; w < 42; ++w) lines.push_back(std::to_string(w + 1));
  config::Block block{};
  for (int i = 0; i < 81; ++i) block[i] = i;
  // writeImage turns the 81 entries into the 96 values that follow the table, 138 lines in all;
  // the codec test below shows the image opens with 252, 0, 0 and puts a zero after some entries.
  for (unsigned v : config::writeImage(block)) lines.push_back(std::to_string(v));
  return lines;
}

// Binary mode keeps CRLF pairs intact, so the comparisons see the exact bytes a writer produced.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CalibrationFileCodec, LinesHoldTheTableWithoutFaultsOrVersionAndThenTheImage) {
  data_table::Table table{};
  for (int w = 0; w < 42; ++w) table[w] = 1000 + w;
  config::Block block{};
  for (int i = 0; i < 81; ++i) block[i] = 200 - i;
  const calibration_file::Lines lines = calibration_file::lines(table, block);
  for (int line = 1; line <= 42; ++line) {
    const int word = line - 1;
    const bool left = (word >= 7 && word <= 10) || word == 14;
    EXPECT_EQ(lines[line - 1], left ? 0u : 1000u + word) << "line " << line;
  }
  // The image starts at index 42 with 252 and two zeros, and entry 0 follows at index 45 with a
  // zero after it.
  EXPECT_EQ(lines[42], 252u);
  EXPECT_EQ(lines[43], 0u);
  EXPECT_EQ(lines[44], 0u);
  EXPECT_EQ(lines[45], 200u);   // entry 0
  EXPECT_EQ(lines[46], 0u);     // its zero
  // From entry 15 on, each entry takes one line with no zero after it. Entry 15 holds 200 - 15 =
  // 185 at index 72, and entry 80 lands at 72 + 65 = 137, the last of 138 values, holding 200 - 80
  // = 120.
  EXPECT_EQ(lines[72], 185u);   // entry 15
  EXPECT_EQ(lines[137], 120u);  // entry 80
}

TEST(CalibrationFileCodec, ReadingMapsEveryLineBackAndSkipsTheImageFillers) {
  FieldReader reader = FieldReader::fromText(join(goodFileLines()));
  // The zeros interleaved in the image are dropped on reading, so only the 81 entries come back
  // into the block.
  const auto result = calibration_file::read(reader);
  ASSERT_TRUE(std::holds_alternative<calibration_file::Contents>(result));
  const auto& c = std::get<calibration_file::Contents>(result);
  // The table comes back as written: word w reads w + 1, with no fault words or version zeroed on
  // the way in.
  for (int w = 0; w < 42; ++w) EXPECT_EQ(c.table[w], w + 1) << w;
  for (int i = 0; i < 81; ++i) EXPECT_EQ(c.block[i], i) << i;
}

TEST(CalibrationFileCodec, ABrokenFileNamesItsProblemAndLine) {
  struct Case {
    const char* what;
    int line;  // 1-based line to replace, or a length to cut the file to
    std::string text;
    bool cut;
    FileProblem::Kind kind;
    int reportedLine;
  };
  using K = FileProblem::Kind;
  const Case cases[] = {
      {"too short", 100, "", true, K::TooShort, 100},
      {"empty file", 0, "", true, K::TooShort, 0},
      {"word above 65535", 5, "65536", false, K::NotAWord, 5},
      {"negative word", 6, "-1", false, K::NotAWord, 6},
      {"fraction", 2, "1.5", false, K::NotAWord, 2},
      {"letters", 7, "abc", false, K::NotANumber, 7},
      {"comma decimal", 8, "1,5", false, K::NotAWord, 8},
      {"empty line", 9, "", false, K::NotANumber, 9},
      {"byte above 255", 46, "256", false, K::NotAByte, 46},
      {"last byte above 255", 138, "300", false, K::NotAByte, 138},
      {"filler may be a word", 47, "300", false, K::Unreadable, 0},
      {"no image mark", 43, "251", false, K::NotACalibrationFile, 43},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = goodFileLines();
    // resize keeps the first c.line lines; otherwise the 1-based c.line picks index c.line - 1 for
    // replacement.
    if (c.cut)
      lines.resize(c.line);
    else
      lines[c.line - 1] = c.text;
    FieldReader reader = FieldReader::fromText(join(lines));
    const auto result = calibration_file::read(reader);
    // Unreadable is the sentinel for a case that must succeed, so no FileProblem is looked for.
    if (c.kind == K::Unreadable) {
      EXPECT_TRUE(std::holds_alternative<calibration_file::Contents>(result)) << c.what;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<FileProblem>(result)) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).kind, c.kind) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).line, c.reportedLine) << c.what;
  }
}

// Whatever follows the 138th value: line ends and empty lines are fine, any
// other value would be dropped unseen and is refused where it stands.
TEST(CalibrationFileCodec, NothingButEmptyLinesMayFollowTheLastValue) {
  const std::string good = join(goodFileLines());
  std::string withoutLastEnd = good;
  withoutLastEnd.resize(good.size() - 2);
  std::string crowdedLast = withoutLastEnd + ",99\r\n";
  struct Case {
    const char* what;
    std::string text;
    int refusedLine;  // 0: accepted
  };
  const Case cases[] = {
      {"final line end", good, 0},
      {"no final line end", withoutLastEnd, 0},
      {"trailing empty line", good + "\r\n", 0},
      {"trailing blank lines", good + "  \r\n\t\r\n", 0},
      {"second value on line 138", crowdedLast, 138},
      {"a line 139", good + "5\r\n", 139},
      {"after an empty line", good + "\r\n7", 140},
      {"two files joined", good + good, 139},
  };
  for (const Case& c : cases) {
    FieldReader reader = FieldReader::fromText(c.text);
    const auto result = calibration_file::read(reader);
    if (c.refusedLine == 0) {
      EXPECT_TRUE(std::holds_alternative<calibration_file::Contents>(result)) << c.what;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<FileProblem>(result)) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).kind, FileProblem::Kind::TextAfterLastValue) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).line, c.refusedLine) << c.what;
  }
}

TEST(CalibrationFileCodec, ALoadedFileDecodesOffsetsToThreeDecimalsAndLeavesBankTwoAlone) {
  data_table::Table t{};
  t[0] = 18000;   // reference gain
  t[1] = 64535;   // reference offset -0.5005 ms
  t[2] = 6001;    // idle petrol time 3.0005 ms
  t[3] = 19661;   // gain 1.2
  t[4] = 1001;    // offset 0.5005 ms
  t[11] = 6001;   // bank 2 idle time, 2 decimals
  t[15] = 30000;  // bank 2 gain: not decoded
  t[19] = 33018;
  t[21] = 65486;
  CalibrationValues v;
  v.GasGain2 = 7;
  // Only the decoded fields change; GasGain2 keeps its preset 7 because word 15 is not decoded
  // here.
  calibration_file::decodeInto(t, v);
  // Gains are words over 16384: 18000 / 16384 = 1.09863..., kept to three decimals as 1.099, and
  // 19661 gives 1.2.
  EXPECT_DOUBLE_EQ(v.RefGain, 1.099);
  // Offsets are signed words at 2000 per ms: 64535 - 65536 = -1001, or -0.5005 ms, and the half
  // rounds to the even -0.500. Likewise 6001 gives 3.000, 1001 gives 0.500, and 65486 - 65536
  // gives the -50 intercept.
  EXPECT_DOUBLE_EQ(v.RefOffset, -0.5);  // -0.5005 to even
  EXPECT_DOUBLE_EQ(v.IdlePetrolTime, 3);
  EXPECT_DOUBLE_EQ(v.GasGain, 1.2);
  EXPECT_DOUBLE_EQ(v.GasOffset, 0.5);
  EXPECT_DOUBLE_EQ(v.IdlePetrolTime2, 3);
  EXPECT_DOUBLE_EQ(v.Omap, 0.25);
  EXPECT_DOUBLE_EQ(v.MapIntercept, -50);
  EXPECT_EQ(v.GasGain2, 7);
}

TEST(TableRebuild, UnchangedValuesKeepTheirWordsAndChangedOnesAreEncoded) {
  data_table::Table words{};
  words[0] = 18000;  // gain 1.0986..., shown 1.099
  words[1] = 64535;  // -0.5005 ms
  words[2] = 6001;   // 3.0005 ms
  words[3] = 19661;
  words[4] = 1001;
  words[11] = 6001;
  words[15] = 18001;
  words[17] = 999;
  words[18] = 6553;
  words[19] = 33018;
  words[20] = 100;
  words[21] = 65486;
  for (int w = 7; w <= 10; ++w) words[w] = 1;
  words[13] = 3000;
  words[14] = 3;
  words[16] = 4000;
  words[12] = 5;
  words[41] = 9;

  // Values as the settings read them, and as a loaded file gives them.
  for (bool fromFile : {false, true}) {
    // Both passes must leave each listed word as it was. Word 0's 18000 shows as 1.099, which
    // encoded anew would give round(1.099 x 16384) = 18006, so rebuild keeps a word whose value
    // still shows the same.
    CalibrationValues v = data_table::decode(words);
    if (fromFile) calibration_file::decodeInto(words, v);
    data_table::Table t = words;
    data_table::rebuild(v, t);
    for (int w : {0, 1, 2, 3, 4, 11, 15, 17, 18, 19, 20, 21, 7, 8, 9, 10, 13, 14, 16})
      EXPECT_EQ(t[w], words[w]) << "word " << w << (fromFile ? " from a file" : "");
    // Words 12 and 41 are cleared by every rebuild, whatever they held (5 and 9 here).
    EXPECT_EQ(t[12], 0);
    EXPECT_EQ(t[41], 0);
  }

  CalibrationValues v = data_table::decode(words);
  // Only the changed values get fresh words. RefGain 1.1 x 16384 = 18022.4 rounds to 18022.
  // GasOffset -0.25 ms is -500 counts, stored as 65536 - 500 = 65036. The untouched GasGain keeps
  // 19661.
  v.RefGain = 1.1;
  v.GasOffset = -0.25;
  v.Kmap = 0.02;
  data_table::Table t = words;
  data_table::rebuild(v, t);
  EXPECT_EQ(t[0], 18022);  // round(1.1 x 16384)
  EXPECT_EQ(t[4], 65036);  // -500 + 65536
  EXPECT_EQ(t[18], 13106);
  EXPECT_EQ(t[3], 19661);
}

TEST(DefaultFile, OneFilePerEcuModel) {
  // The name depends on the ECU model mask alone: 15, 63 and 255 give the 4, 6 and 8 variants, and
  // any other mask gives an empty optional.
  EXPECT_EQ(default_file::nameFor(15), "defaultart4.mrt");
  EXPECT_EQ(default_file::nameFor(63), "defaultart6.mrt");
  EXPECT_EQ(default_file::nameFor(255), "defaultart8.mrt");
  for (double other : {0.0, 7.0, 31.0, 127.0, 254.0}) EXPECT_FALSE(default_file::nameFor(other));
}

TEST(DefaultFile, PairsInAnyOrderThenValuesInUnitsThenRawWords) {
  // Commas and line ends both separate fields, and spaces around a number are allowed. First come
  // index and value pairs for block entries in any order, closed by the pair for index 80. Then
  // come 16 values, then 20 raw words; here the pairs set only entries 19 and 80.
  const std::string text =
      "19,196, 80,6\r\n"
      "1.25,-0.5\r\n1.2,-0.25\r\n100,-50\r\n2.6,2.4\r\n0.01,0.25\r\n1.3,4000,-0.75,3000\r\n"
      "17000,12\r\n"
      "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n";
  // read starts from the defaults it is given, so whatever the file leaves unset keeps its start
  // value: block entry 0 stays 9 and table word 3 stays 77.
  default_file::Defaults start;
  start.block.fill(9);
  start.table.fill(77);
  start.values.GasGain = 5;
  FieldReader reader = FieldReader::fromText(text);
  const auto result = default_file::read(reader, start);
  ASSERT_TRUE(std::holds_alternative<default_file::Defaults>(result));
  const auto& d = std::get<default_file::Defaults>(result);
  EXPECT_EQ(d.block[19], 196);
  EXPECT_EQ(d.block[80], 6);
  EXPECT_EQ(d.block[0], 9);  // not in the file: kept
  const CalibrationValues& v = d.values;
  EXPECT_EQ(v.GasGain, 1.25);
  EXPECT_EQ(v.GasOffset, -0.5);
  EXPECT_EQ(v.RefGain, 1.2);
  EXPECT_EQ(v.RefOffset, -0.25);
  EXPECT_EQ(v.MapSlope, 100);
  EXPECT_EQ(v.MapIntercept, -50);
  EXPECT_EQ(v.IdlePetrolTime, 2.6);
  EXPECT_EQ(v.IdlePetrolTime2, 2.4);
  EXPECT_EQ(v.Kmap, 0.01);
  EXPECT_EQ(v.Omap, 0.25);
  // The fourth values line mixes units and raw words: GasGain2, then word 16, then GasOffset2,
  // then word 13.
  EXPECT_EQ(v.GasGain2, 1.3);
  EXPECT_EQ(d.table[16], 4000);
  EXPECT_EQ(v.GasOffset2, -0.75);
  EXPECT_EQ(d.table[13], 3000);
  EXPECT_EQ(v.LambdaGainWord, 17000);
  EXPECT_EQ(v.LambdaOffsetWord, 12);
  // The 20 raw words fill table words 22 to 40 and the 19 detection values alike; the 20th is
  // read, but word 41 comes out 0 although the start held 77.
  for (int w = 22; w <= 40; ++w) EXPECT_EQ(d.table[w], w - 21) << w;
  for (int i = 0; i < 19; ++i) EXPECT_EQ(v.DetectionValues[i], i + 1) << i;
  EXPECT_EQ(d.table[41], 0);  // the file's 20 is not kept
  EXPECT_EQ(d.table[3], 77);  // encoded only when the setting is saved
}

TEST(DefaultFile, ABrokenFileNamesItsProblemAndLine) {
  const std::string values = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n";
  const std::string words = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  using K = FileProblem::Kind;
  struct Case {
    const char* what;
    std::string text;
    K kind;
    int line;
  };
  // The line reported is where reading stopped. A file ending before the index-80 pair reports its
  // last line. An index above 80 is refused where it stands, even if a later pair reads 80. The
  // 12th value, 70000, is refused as a word because that slot is table word 16.
  const Case cases[] = {
      {"never reaches 80", "1,2\r\n3,4\r\n", K::NoLastPair, 2},
      {"ends after an index", "1,2\r\n80\r\n", K::NoLastPair, 2},
      {"index above 80", "1,2\r\n81,4\r\n80,4\r\n" + values + words, K::IndexOutside, 2},
      {"negative index", "-1,2\r\n80,4\r\n" + values + words, K::IndexOutside, 1},
      {"value above 255", "1,2\r\n80,300\r\n" + values + words, K::NotAByte, 2},
      {"a value is text", "80,4\r\nx\r\n", K::NotANumber, 2},
      {"word above 65535", "80,4\r\n1,2,3,4,5,6,7,8,9,10,11,70000\r\n", K::NotAWord, 2},
      {"values end early", "80,4\r\n1,2,3\r\n", K::TooShort, 2},
      {"raw words end early", "80,4\r\n" + values + "1,2\r\n", K::TooShort, 3},
  };
  for (const Case& c : cases) {
    FieldReader reader = FieldReader::fromText(c.text);
    const auto result = default_file::read(reader, {});
    ASSERT_TRUE(std::holds_alternative<FileProblem>(result)) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).kind, c.kind) << c.what;
    EXPECT_EQ(std::get<FileProblem>(result).line, c.line) << c.what;
  }
}

TEST(DefaultFile, ShippedFilesReadWholeWithTheirModelsMaskAndCylinders) {
  struct Case {
    double mask;
    double cylinders;
  };
  for (const Case& c : {Case{15, 4}, Case{63, 6}, Case{255, 8}}) {
    // ECUTOOL_DATA_DIR points at the files shipped with the tool; dereferencing nameFor relies on
    // the mask being one of the three known ones.
    FieldReader reader(fs::path(ECUTOOL_DATA_DIR) / *default_file::nameFor(c.mask));
    const auto result = default_file::read(reader, {});
    ASSERT_TRUE(std::holds_alternative<default_file::Defaults>(result)) << c.mask;
    const auto& d = std::get<default_file::Defaults>(result);
    EXPECT_EQ(d.block[79], c.mask);
    EXPECT_EQ(d.block[80], c.cylinders);
    // atEnd shows the read consumed each shipped file to its end, with nothing left over.
    EXPECT_TRUE(reader.atEnd()) << c.mask;
  }
}

TEST(UserFolders, OnlySingleNamesThatStayInTheirFolderAreUsable) {
  // Names in any script are accepted, and a name may start with dots as long as it is not . or ..
  // on its own.
  for (const char* good :
       {"Renault", "Clio 1.4 16V", "x", "a.clb", "Şahin-Ğ", "Лада", "..a", "config.bak"})
    EXPECT_TRUE(user_folders::usableName(good)) << good;
  // Refused names hold a separator, a drive colon, a wildcard, an angle bracket, a pipe, a quote
  // or a tab. Names ending in a space or dot are refused, as are reserved device names with or
  // without an extension and names of 256 characters.
  for (const char* bad :
       {"",          ".",       "..",  "../x",    "a/b",  "a\\b",     "C:",       "C:x",
        "/tmp",      "\\\\srv", "*",   "a?",      "a<b",  "a>b",      "a|b",      "\"q\"",
        "trailing ", "dot.",    "CON", "nul.clb", "com1", "LPT9.txt", "tab\there"})
    EXPECT_FALSE(user_folders::usableName(bad)) << bad;
  EXPECT_FALSE(user_folders::usableName(std::string(256, 'a')));
}

TEST(UserFolders, NamesMatchWithLetterCaseIgnoredInEveryScript) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  for (const Case& c :
       {Case{"RENAULT", "renault", true}, Case{"ÇAĞ ŞÖÜ", "çağ şöü", true},
        Case{"İSTANBUL", "istanbul", true}, Case{"ISPARTA", "ısparta", true},
        Case{"ЛАДА Ё", "лада ё", true}, Case{"ΑΘΗΝΑ Ά", "αθηνα ά", true},
        Case{"X.CLB", "x.clb", true}, Case{"Clio", "Clio2", false}, Case{"a", "á", false}})
    EXPECT_EQ(user_folders::sameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(UserFolders, ListsFoldersAndCalibrationNamesSortedWithoutOtherFiles) {
  // folderNames lists folders only, even one named sub.clb. calibrationNames keeps regular files
  // whose extension is .clb in any case and returns their stems. It leaves out ab, notes.txt, .clb
  // with nothing before the dot, and x.clb.tmp.
  const fs::path dir = fs::temp_directory_path() / "ecutool-user-folders-test";
  fs::remove_all(dir);
  fs::create_directories(dir / "zeta");
  fs::create_directories(dir / "Alpha");
  fs::create_directories(dir / "sub.clb");
  for (const char* file : {"b.clb", "ab", "A.CLB", "notes.txt", ".clb", "x.clb.tmp", "c.clb"})
    std::ofstream(dir / file) << "1";
  EXPECT_EQ(user_folders::folderNames(dir), (std::vector<std::string>{"Alpha", "sub.clb", "zeta"}));
  EXPECT_EQ(user_folders::calibrationNames(dir), (std::vector<std::string>{"A", "b", "c"}));
  // existingEntry returns the stored spelling of an entry matched with case ignored, or an empty
  // optional when none matches.
  EXPECT_EQ(user_folders::existingEntry(dir, "ALPHA"), "Alpha");
  EXPECT_EQ(user_folders::existingEntry(dir, "a.clb"), "A.CLB");
  EXPECT_FALSE(user_folders::existingEntry(dir, "beta"));
  // A folder that does not exist lists as empty instead of failing.
  EXPECT_TRUE(user_folders::folderNames(dir / "missing").empty());
  fs::remove_all(dir);
}

TEST(FieldReaderLines, EachItemKnowsTheLineItStartsOn) {
  // CRLF, LF and CR each end a line, and an empty line still yields one empty item. A quoted field
  // keeps its line break. line() reports where an item began, so the quoted item is on 6, f after
  // its break is on 7, and g without a line end is on 8.
  FieldReader r = FieldReader::fromText("a,b\r\n\r\nc\nd\re\r\n\"x\r\ny\",f\r\ng");
  std::vector<std::pair<std::string, int>> items;
  while (auto item = r.next()) items.emplace_back(*item, r.line());
  EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{{"a", 1},
                                                             {"b", 1},
                                                             {"", 2},
                                                             {"c", 3},
                                                             {"d", 4},
                                                             {"e", 5},
                                                             {"x\r\ny", 6},
                                                             {"f", 7},
                                                             {"g", 8}}));
}

namespace {

// Whether a writer left a temporary in the folder.
bool anyTemporaryIn(const fs::path& dir) {
  // A Replace writer's temporary is recognised by its .tmp extension.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".tmp") return true;
  return false;
}

}  // namespace

TEST(FieldWriterReplace, TheOldFileStaysUntilTheNewOneIsComplete) {
  const fs::path dir = fs::temp_directory_path() / "ecutool-replace-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "x.clb";
  std::ofstream(file, std::ios::binary) << "old\r\n";
  {
    // Abandoned half-way, as by a crash or an error on the way.
    FieldWriter w(file, WriteMode::Replace);
    // While a Replace writer is open, the target keeps its old text; new lines go elsewhere until
    // close.
    ASSERT_TRUE(w.ok());
    w.writeLine({1.0});
    EXPECT_EQ(readAll(file), "old\r\n");
  }
  // Leaving scope without close drops the new text and removes the temporary, so the old file
  // stands whole.
  EXPECT_EQ(readAll(file), "old\r\n");
  EXPECT_FALSE(anyTemporaryIn(dir));
  {
    FieldWriter w(file, WriteMode::Replace);
    w.writeLine({1.0});
    w.writeLine({2.0});
    EXPECT_TRUE(w.close());
  }
  EXPECT_EQ(readAll(file), "1\r\n2\r\n");
  EXPECT_FALSE(anyTemporaryIn(dir));

  // A folder where the file should go: the write fails and leaves no trace.
  fs::create_directories(dir / "d.clb");
  {
    // close fails when a folder holds the target's name; the folder survives and no temporary
    // remains.
    FieldWriter w(dir / "d.clb", WriteMode::Replace);
    w.writeLine({1.0});
    EXPECT_FALSE(w.close());
  }
  EXPECT_TRUE(fs::is_directory(dir / "d.clb"));
  EXPECT_FALSE(anyTemporaryIn(dir));
  fs::remove_all(dir);
}

TEST(FieldWriterReplace, TwoWritersOfOneFileNeverShareATemporary) {
  const fs::path dir = fs::temp_directory_path() / "ecutool-replace-two-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "status.lng";
  // Each writer has its own temporary, so both closes succeed and the last writer to close decides
  // the content.
  FieldWriter first(file, WriteMode::Replace);
  FieldWriter second(file, WriteMode::Replace);
  first.writeLine({1.0});
  second.writeLine({2.0});
  ASSERT_TRUE(first.close());
  EXPECT_EQ(readAll(file), "1\r\n");
  ASSERT_TRUE(second.close());
  EXPECT_EQ(readAll(file), "2\r\n");
  EXPECT_FALSE(anyTemporaryIn(dir));
  fs::remove_all(dir);
}

TEST(FieldWriterReplace, ANewFileTakesTheFirstNameNoOtherWriterHas) {
  const fs::path dir = fs::temp_directory_path() / "ecutool-free-name-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto nameFor = [&dir](int n) { return dir / ("p-" + std::to_string(n) + ".clb"); };
  std::ofstream(nameFor(1), std::ios::binary) << "kept\r\n";
  // Two writers that started while both names 2 and 3 were free.
  FieldWriter first(nameFor(1), WriteMode::Replace);
  FieldWriter second(nameFor(1), WriteMode::Replace);
  first.writeLine({1.0});
  second.writeLine({2.0});
  // closeUnderFreeName takes the first nameFor(n) that is free when it closes. p-1 exists, so the
  // first writer takes 2. The second, closing after, finds 2 taken and takes 3; p-1 keeps its
  // text.
  EXPECT_EQ(first.closeUnderFreeName(nameFor), nameFor(2));
  EXPECT_EQ(second.closeUnderFreeName(nameFor), nameFor(3));
  EXPECT_EQ(readAll(nameFor(1)), "kept\r\n");
  EXPECT_EQ(readAll(nameFor(2)), "1\r\n");
  EXPECT_EQ(readAll(nameFor(3)), "2\r\n");
  EXPECT_FALSE(anyTemporaryIn(dir));

  // A folder that is gone: no name, no temporary.
  FieldWriter lost(dir / "gone" / "p.clb", WriteMode::Replace);
  // With the folder gone no name can be taken: close returns nullopt and leaves nothing behind.
  lost.writeLine({1.0});
  EXPECT_EQ(lost.closeUnderFreeName([&dir](int) { return dir / "gone" / "p.clb"; }), std::nullopt);
  fs::remove_all(dir);
}
