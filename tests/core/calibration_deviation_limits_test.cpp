/*
 * Tests the manual deviation percentages against a petrol reference, and the data table's limits
 * and fit checks for the words that go to the ECU.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/data_table.h"
#include "calibration/manual_deviation.h"

using namespace calibration;

TEST(ManualDeviation, PercentOffTheReferenceMovedAlongKmap) {
  const PetrolReference ref{3.0, 2.8, 350};
  // Expected at 400 mbar: 0.008 x 400 + (3.0 - 350 x 0.008) = 3.4; bank 2: 3.2.
  const ManualDeviation d = manualDeviation(ref, 400, 3.57, 3.04, 0.008);
  // Each bank compares its measurement with the expected time: (3.57 − 3.4) / 3.4 = 5 % and (3.04
  // − 3.2) / 3.2 = −5 %.
  ASSERT_TRUE(d.BankError && d.BankError2 && d.MapError);
  EXPECT_DOUBLE_EQ(*d.BankError, 5);
  EXPECT_DOUBLE_EQ(*d.BankError2, -5);
  EXPECT_DOUBLE_EQ(*d.MapError, 14.29);
  // No reference yet: nothing to divide by.
  const ManualDeviation none = manualDeviation({}, 400, 3.5, 3.5, 0);
  EXPECT_FALSE(none.BankError);
  EXPECT_FALSE(none.BankError2);
  EXPECT_FALSE(none.MapError);
}

TEST(DataTableLimits, SignedWordsAreLimitedNotWrapped) {
  using namespace data_table;
  struct Case {
    const char* what;
    double word, expected;
  };
  // Out-of-range values are clamped to the edge of the signed range and never wrap to the other
  // sign. An offset of −20 ms therefore gives the same value as limitSigned below, −16.3835, while
  // 1.5 passes unchanged.
  for (const Case& c : {Case{"offset +20 ms", signedWord(20, 2000), 32768},
                        Case{"offset -20 ms", signedWord(-20, 2000), 32769},
                        Case{"intercept -40000", signedWord(-40000, 1), 32769}})
    EXPECT_EQ(c.word, c.expected) << c.what;
  EXPECT_DOUBLE_EQ(limitSigned(-20, 2000), -16.3835);
  EXPECT_DOUBLE_EQ(limitSigned(1.5, 2000), 1.5);
}

TEST(DataTableLimits, ModelValuesThatFitTheirWords) {
  using namespace data_table;
  struct Case {
    const char* what;
    bool fits, expected;
  };
  // Each fit check marks the edge of its word: Kmap from 0 up to 0.1, and an intercept of −32767
  // but not −32768. NaN fails every check.
  const Case cases[] = {
      {"Kmap 0.1", kmapFits(0.1), true},
      {"Kmap 0.11", kmapFits(0.11), false},
      {"Kmap negative", kmapFits(-0.001), false},
      {"Omap -32.768", omapFits(-32.768), true},
      {"Omap 32.768", omapFits(32.768), false},
      {"slope 65535", slopeFits(65535), true},
      {"slope -1", slopeFits(-1), false},
      {"intercept -32767", interceptFits(-32767), true},
      {"intercept -32768", interceptFits(-32768), false},
      {"intercept NaN", interceptFits(std::nan("")), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fits, c.expected) << c.what;
}
