#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/text_file.h"
#include "support/sim_fixture.h"

TEST(FileNumbers, SevenSignificantDigitsWithAPointAndNoExponent) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{0.2, "0.2"}, Case{2.0, "2"}, Case{-3, "-3"},
                        Case{987.65481, "987.6548"}, Case{3.25, "3.25"}, Case{1234567.8, "1234568"},
                        Case{0.000123456789, "0.0001234568"}, Case{-0.5, "-0.5"}, Case{255, "255"}})
    EXPECT_EQ(formatFileNumber(c.value), c.text) << c.value;
}

TEST(FieldWriterTest, LinesEndInCrLfWithQuotedTextsAndCommas) {
  const auto file = std::filesystem::temp_directory_path() / "ecutool-writer-test.txt";
  {
    FieldWriter w(file);
    ASSERT_TRUE(w.ok());
    w.writeLine({std::string("Time"), std::string("RPM")});
    w.writeLine({0.2, std::string("C.OFF"), 812.0});
    w.writeLine({7.0});
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "\"Time\",\"RPM\"\r\n0.2,\"C.OFF\",812\r\n7\r\n");
  std::filesystem::remove(file);
}
