#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(p.bytes[959], 999 % 256);
  EXPECT_EQ(p.bytes[960], 1020 % 256);  // after the 20 kept back
  EXPECT_EQ(p.bytes[23999], (24540 - 21) % 256);
}

TEST(ProgramFile, ItemsMayShareALineAndKeepTheirValues) {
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
  EXPECT_EQ(tools::loadProgramFile("/nonexistent/x.vk3m").problem, P::Unreadable);
}

TEST(ProgramFolders, CylinderMaskAndVersionChooseTheFolder) {
  struct Case {
    double mask, version;
    const char* folder;  // nullptr: none fits
  };
  const Case cases[] = {{15, 2, "TIP4"},   {15, 3, "TIP4"},  {15, 1, nullptr},
                        {63, 1, "TIP6"},   {63, 3, "TIP6"},  {255, 2, "TIP8"},
                        {255, 4, nullptr}, {31, 2, nullptr}, {63, 0, nullptr}};
  for (const Case& c : cases) {
    const auto folder = tools::programFolder(c.mask, c.version);
    EXPECT_EQ(folder.has_value(), c.folder != nullptr) << c.mask << " " << c.version;
    if (folder && c.folder) EXPECT_EQ(*folder, c.folder);
  }
}
