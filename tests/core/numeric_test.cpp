/*
 * Pins the numeric helpers: round to a given number of decimals with ties to even, str with a
 * leading blank for values of zero and above, timeText with two decimals, and val reading the
 * leading number of a text.
 */
#include <gtest/gtest.h>

#include "common/numeric.h"

TEST(NumericRound, ToNearestWithTiesToEven) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  // Ties go to the even last digit: 0.125 becomes 0.12, 0.375 becomes 0.38 and -0.0155 becomes
  // -0.016, while 2.4999 is no tie and goes down.
  for (const Case& c :
       {Case{2.5, 0, 2}, Case{3.5, 0, 4}, Case{-2.5, 0, -2}, Case{49.5, 0, 50}, Case{48.5, 0, 48},
        Case{2.4999, 0, 2}, Case{0.125, 2, 0.12}, Case{0.375, 2, 0.38}, Case{1.25, 1, 1.2},
        Case{-0.0155, 3, -0.016}, Case{64716.8, 0, 64717}, Case{16.3841, 3, 16.384}})
    EXPECT_DOUBLE_EQ(numeric::round(c.value, c.decimals), c.expected)
        << c.value << " at " << c.decimals;
}

TEST(NumericText, StrHasALeadingBlankForZeroAndMore) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 shows as 0.3, so str does not print the full binary value of the double.
  for (const Case& c : {Case{12, " 12"}, Case{-2, "-2"}, Case{0, " 0"}, Case{0.5, " 0.5"},
                        Case{-0.25, "-0.25"}, Case{1000000, " 1000000"}, Case{0.1 + 0.2, " 0.3"},
                        Case{16.384, " 16.384"}, Case{0.0001, " 0.0001"}})
    EXPECT_EQ(numeric::str(c.value), c.text) << c.value;
}

TEST(NumericText, TimesAlwaysShowTwoDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{3.25, " 3.25"}, Case{3.5, " 3.50"}, Case{3, " 3.00"}, Case{0, " 0.00"},
                        Case{-1.5, "-1.50"}, Case{12.05, " 12.05"}, Case{10, " 10.00"},
                        Case{-2, "-2.00"}, Case{0.1, " 0.10"}})
    EXPECT_EQ(numeric::timeText(c.value), c.text) << c.value;
}

TEST(NumericVal, ReadsTheLeadingNumberWithAPoint) {
  struct Case {
    const char* text;
    double value;
  };
  // Only a point separates decimals: "0,7" reads as 0, and "1.2.3" stops at its second point.
  for (const Case& c : {Case{"0,7", 0}, Case{"0.7", 0.7}, Case{"  12abc", 12}, Case{"abc", 0},
                        Case{"", 0}, Case{"-3.5", -3.5}, Case{".5", 0.5}, Case{"1.2.3", 1.2},
                        Case{"10000", 10000}, Case{"-", 0}, Case{"+4", 4}})
    EXPECT_DOUBLE_EQ(numeric::val(c.text), c.value) << c.text;
}
