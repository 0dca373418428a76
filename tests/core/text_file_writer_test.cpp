/*
 * Checks formatFileNumber, which writes numbers for text files with at most seven significant
 * digits, a decimal point only when needed and never an exponent. It also checks FieldWriter,
 * which writes comma-separated lines. The number tests cover typical values, the extremes of
 * double and every decimal exponent from -323 to 308, reading each text back with std::from_chars.
 * The writer test reads its file in binary mode, so the CR LF line ends are seen as written.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "common/text_file.h"
#include "support/sim_fixture.h"

TEST(FileNumbers, SevenSignificantDigitsWithAPointAndNoExponent) {
  struct Case {
    double value;
    const char* text;
  };
  // Trailing zeros and a lone point are dropped, so 2.0 gives "2"; 1234567.8 rounds to seven
  // digits as 1234568.
  for (const Case& c : {Case{0, "0"}, Case{0.2, "0.2"}, Case{2.0, "2"}, Case{-3, "-3"},
                        Case{987.65481, "987.6548"}, Case{3.25, "3.25"}, Case{1234567.8, "1234568"},
                        Case{0.000123456789, "0.0001234568"}, Case{-0.5, "-0.5"}, Case{255, "255"}})
    EXPECT_EQ(formatFileNumber(c.value), c.text) << c.value;
}

TEST(FileNumbers, ExtremeMagnitudesArePlainDecimals) {
  struct Case {
    double value;
    std::string text;
  };
  const double max = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Large values are padded with zeros and tiny ones get leading zeros after "0.": denorm_min,
  // about 4.940656e-324, gives 323 zeros and its seven digits. -9.99999999 rounds up to -10, and
  // -0.0 loses its sign.
  for (const Case& c :
       {Case{1e300, "1" + std::string(300, '0')}, Case{-1e300, "-1" + std::string(300, '0')},
        Case{max, "1797693" + std::string(302, '0')},
        Case{1e-300, "0." + std::string(299, '0') + "1"},
        Case{tiny, "0." + std::string(323, '0') + "4940656"},
        Case{1.23456789e20, "123456800000000000000"}, Case{-9.99999999, "-10"},
        Case{1.5e-7, "0.00000015"}, Case{-0.0, "0"}})
    EXPECT_EQ(formatFileNumber(c.value), c.text) << c.value;
}

TEST(FileNumbers, EveryMagnitudeReadsBackWithinSevenDigits) {
  for (int exponent = -323; exponent <= 308; ++exponent) {
    for (double mantissa : {1.0, 1.2345678, -4.4444444, 9.9999999}) {
      const double value = mantissa * std::pow(10.0, exponent);
      // Values below 1e-307 are skipped, since near the subnormal range a double can carry fewer
      // than seven significant digits and the ratio check would not hold.
      if (!std::isfinite(value) || value == 0 || std::fabs(value) < 1e-307) continue;
      const std::string text = formatFileNumber(value);
      ASSERT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
      std::string digits;
      for (char ch : text)
        if (ch != '-' && ch != '.') digits += ch;
      // Leading and trailing zeros are stripped so that only significant digits are counted.
      digits.erase(0, digits.find_first_not_of('0'));
      digits.erase(digits.find_last_not_of('0') + 1);
      EXPECT_LE(digits.size(), 7u) << text;
      double back = 0;
      std::from_chars(text.data(), text.data() + text.size(), back);
      // 5e-7 is half a unit in the seventh significant digit at the low end of a decade, the
      // largest relative error rounding may leave.
      EXPECT_NEAR(back / value, 1.0, 5e-7) << value << " -> " << text;
    }
  }
}

TEST(FieldWriterTest, LinesEndInCrLfWithQuotedTextsAndCommas) {
  const auto file = std::filesystem::temp_directory_path() / "ecutool-writer-test.txt";
  {
    // The writer lives in its own block so it is destroyed before the file is read back.
    FieldWriter w(file);
    ASSERT_TRUE(w.ok());
    w.writeLine({std::string("Time"), std::string("RPM")});
    w.writeLine({0.2, std::string("C.OFF"), 812.0});
    w.writeLine({7.0});
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Texts are quoted and numbers bare, and each line ends in CR LF.
  EXPECT_EQ(text, "\"Time\",\"RPM\"\r\n0.2,\"C.OFF\",812\r\n7\r\n");
  std::filesystem::remove(file);
}
