/*
 * Checks that numeric::plainStr writes each listed double with no leading blank, whole values
 * without a decimal point, and 0.1 + 0.2 as 0.3.
 */
#include <gtest/gtest.h>

#include "common/numeric.h"

TEST(SettingsNumberText, PlainStrHasNoLeadingBlank) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{12, "12"}, Case{0, "0"}, Case{0.5, "0.5"}, Case{-2, "-2"}, Case{-0.25, "-0.25"},
        Case{2.5, "2.5"}, Case{0.1 + 0.2, "0.3"}, Case{1700, "1700"}})
    EXPECT_EQ(numeric::plainStr(c.value), c.text) << c.value;
}
