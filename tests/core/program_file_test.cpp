/*
 * Tests the program file reader, the choice of program folder, and the file checks it shares with
 * the calibration reader. parseProgram reads items separated by line breaks or commas and skips 40
 * header items. It then keeps 960 of each 980 items for 25 blocks, giving 24000 bytes. A shortage,
 * or an item that is not a whole number from 0 to 255, is refused with its 1-based line and no
 * bytes. programFolder maps a cylinder mask and version to a folder name, and inProgramFolder
 * compares the folder a file lies in with the expected names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "config/calibration_file.h"
#include "tools/program_file.h"
#include "tools/program_folders.h"

using tools::ProgramFile;

namespace {

// A program file of `items` lines; item n (0-based) holds n % 256 unless
// `lineText` replaces line `line` (1-based).
std::string programText(int items, int line = 0, const std::string& lineText = "") {
  std::string text;
  for (int n = 0; n < items; ++n)
    text += (n + 1 == line ? lineText : std::to_string(n % 256)) + "\r\n";
  return text;
}

}  // namespace

TEST(ProgramFile, TheSentItemsComeInOrderAndTheRestIsLeftOut) {
  const ProgramFile p = tools::parseProgram(programText(tools::kProgramFileItems + 5, 24541, "x"));
  ASSERT_EQ(p.problem, ProgramFile::Problem::None);
  ASSERT_EQ(p.bytes.size(), 24000u);
  EXPECT_EQ(p.bytes[0], 40);  // after the header
  // Byte 959 is item 40 + 959 = 999, the last of block 1; byte 960 skips items 1000 to 1019 and
  // takes item 1020.
  EXPECT_EQ(p.bytes[959], 999 % 256);
  EXPECT_EQ(p.bytes[960], 1020 % 256);  // after the 20 kept back
  // Byte 23999 is the last of block 25: item 40 + 24 * 980 + 959 = 24519, written here as 24540 -
  // 21.
  EXPECT_EQ(p.bytes[23999], (24540 - 21) % 256);
}

TEST(ProgramFile, ItemsMayShareALineAndKeepTheirValues) {
  // 40 header lines, then per block 480 lines of "0,255" giving 960 items, then 20 single-item
  // lines, for the same 24540 items as the plain layout.
  std::string text = programText(40);
  for (int n = 0; n < 25; ++n) {
    for (int i = 0; i < 960; ++i) text += (i % 2 == 0 ? "0," : "255\r\n");
    text += programText(20);
  }
  const ProgramFile p = tools::parseProgram(text);
  ASSERT_EQ(p.problem, ProgramFile::Problem::None);
  EXPECT_EQ(p.bytes[0], 0);
  EXPECT_EQ(p.bytes[1], 255);
  EXPECT_EQ(p.bytes[23999], 255);
}

TEST(ProgramFile, ABadOrShortFileIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    ProgramFile::Problem problem;
    int line;
  };
  using P = ProgramFile::Problem;
  const Case cases[] = {
      {programText(24539), P::EndsEarly, 24539},
      {"", P::EndsEarly, 0},
      {programText(24540, 100, "256"), P::NotAByte, 100},
      {programText(24540, 7, "12.5"), P::NotAByte, 7},
      {programText(24540, 8, "-1"), P::NotAByte, 8},
      {programText(24540, 9, ""), P::NotAByte, 9},
      {programText(24540, 10, "\t\t"), P::NotAByte, 10},
      {programText(24540, 11, "\"\t\""), P::NotAByte, 11},
      {programText(24540, 24540, "abc"), P::NotAByte, 24540},
      {programText(24540, 3, "1,2"), P::None, 0},  // one more item: the file is longer
  };
  for (const Case& c : cases) {
    const ProgramFile p = tools::parseProgram(c.text);
    EXPECT_EQ(p.problem, c.problem) << c.line;
    if (c.problem != P::None) {
      EXPECT_EQ(p.line, c.line);
      EXPECT_TRUE(p.bytes.empty());
    }
  }
  // A path that cannot be opened is Unreadable, with no line to report.
  EXPECT_EQ(tools::loadProgramFile("/nonexistent/x.vk3m").problem, P::Unreadable);
}

TEST(ProgramFolders, CylinderMaskAndVersionChooseTheFolder) {
  struct Case {
    double mask, version;
    const char* folder;  // nullptr: none fits
  };
  // Only the listed pairs are checked: mask 15 fits versions 2 and 3, mask 63 fits versions 1 and
  // 3, mask 255 fits version 2, and every other pair here gives no folder.
  const Case cases[] = {{15, 2, "TIP4"},   {15, 3, "TIP4"},  {15, 1, nullptr},
                        {63, 1, "TIP6"},   {63, 3, "TIP6"},  {255, 2, "TIP8"},
                        {255, 4, nullptr}, {31, 2, nullptr}, {63, 0, nullptr}};
  for (const Case& c : cases) {
    const auto folder = tools::programFolder(c.mask, c.version);
    EXPECT_EQ(folder.has_value(), c.folder != nullptr) << c.mask << " " << c.version;
    // Both sides are tested so that a wrong has_value is reported once, without dereferencing an
    // empty optional.
    if (folder && c.folder) {
      EXPECT_EQ(*folder, c.folder);
    }
  }
}

namespace {

namespace fs = std::filesystem;

// A fresh folder for the files of one test.
fs::path freshFolder(const std::string& name) {
  // The pid in the name keeps concurrent runs apart, and removing first drops anything left by a
  // run that stopped early.
  const fs::path dir =
      fs::temp_directory_path() / ("ecutool-files-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

// Neither a pipe (opening it would wait for a writer for ever) nor a file far
// larger than any of its kind is read; both are refused at once.
TEST(FileChecks, APipeOrAHugeFileIsRefusedWithoutReadingIt) {
  const fs::path dir = freshFolder("checks");
  const fs::path pipe = dir / "pipe.vk3m";
  // A FIFO in the folder stands for a file whose opening would block.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.vk3m";
  std::ofstream(huge).close();
  // 100u << 20 is 100 MiB; both readers must report TooLarge from the size alone.
  fs::resize_file(huge, 100u << 20);  // sparse: costs no disk
  struct Case {
    fs::path file;
    ProgramFile::Problem program;
    FileProblem::Kind calibration;
  };
  // The folder itself is refused as Unreadable by both readers.
  const Case cases[] = {
      {pipe, ProgramFile::Problem::Unreadable, FileProblem::Kind::Unreadable},
      {huge, ProgramFile::Problem::TooLarge, FileProblem::Kind::TooLarge},
      {dir, ProgramFile::Problem::Unreadable, FileProblem::Kind::Unreadable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tools::loadProgramFile(c.file).problem, c.program) << c.file;
    const auto read = calibration_file::readFile(c.file);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(read)) << c.file;
    EXPECT_EQ(std::get<FileProblem>(read).kind, c.calibration) << c.file;
  }
  fs::remove_all(dir);
}

// The expected program folder is the folder a file lies in, however the
// path names it.
TEST(ProgramFolders, AFileIsInTheExpectedFolderByTheFolderItLiesIn) {
  const fs::path dir = freshFolder("folders");
  const fs::path system = dir / "system", shipped = dir / "shipped", other = dir / "downloads";
  for (const fs::path& d : {system / "TIP4", system / "TIP8", shipped / "TIP4", other / "TIP4"})
    fs::create_directories(d);
  // The link resolves to system/TIP4, so a file named through it counts as lying in TIP4.
  fs::create_directory_symlink(system / "TIP4", dir / "link");
  struct Case {
    fs::path file;
    std::vector<std::string> expected;
    bool inside;
  };
  // No a.vk3m is ever created, so only paths are judged, with .. and the link resolved. The parent
  // does not matter: downloads/TIP4 counts as TIP4 just as system/TIP4 does. A file directly in
  // system fails because its folder is none of those expected.
  const Case cases[] = {
      {system / "TIP4" / "a.vk3m", {"TIP4"}, true},
      {shipped / "TIP4" / "a.vk3m", {"TIP4"}, true},
      {system / "TIP8" / ".." / "TIP4" / "a.vk3m", {"TIP4"}, true},
      {dir / "link" / "a.vk3m", {"TIP4"}, true},
      {system / "tip4" / "a.vk3m", {"TIP4"}, true},  // letter case ignored, as for user folders
      {system / "TIP8" / "a.vk3m", {"TIP4"}, false},
      {system / "TIP8" / "a.vk3m", {"TIP4", "TIP6", "TIP8"}, true},
      {other / "TIP4" / "a.vk3m", {"TIP4"}, true},
      {system / "a.vk3m", {"TIP4", "TIP6", "TIP8"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tools::inProgramFolder(c.file, c.expected), c.inside) << c.file;
  fs::remove_all(dir);
}
