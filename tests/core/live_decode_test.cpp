/*
 * Checks the pure conversions from raw live-frame fields to display values, the raw ranges counted
 * as faulty sensors, and bit unpacking. Each is a table of cases with the number expected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "live/live_decode.h"

using namespace live;

TEST(LiveDecode, ConversionsOfTheFrameFields) {
  struct Case {
    const char* what;
    double got, want;
  };
  // The RPM values fit 3,750,000 / period, truncated: 3,750,000 / 4688 = 799.9 gives 799, and a
  // period of 0 is treated as 3750, giving 1000. Injection counts are divided by 2000 and rounded
  // to two decimals: 6511 gives 3.2555, which rounds to 3.26.
  const Case cases[] = {
      {"period 0 counts as 3750", double(rpmFromPeriod(0)), 1000},
      {"period 50000: engine stopped", double(rpmFromPeriod(50000)), 75},
      {"period 4688", double(rpmFromPeriod(4688)), 799},
      {"MAP 0/0", mapMbar(mapCounts(0, 0)), 100},
      {"MAP counts keep the fraction", mapCounts(0x18, 0x1A), 417.5},
      {"MAP 420 counts", mapMbar(mapCounts(64, 26)), 350},
      {"injection 6000", injectionMs(6000), 3.0},
      {"injection rounds to 2 decimals", injectionMs(6511), 3.26},
      {"P1 2284", gasPressureMbar(2284), 1350},
      {"lambda 32", lambdaVolts(32), 0.45},
      {"coolant 171, first segment", coolantC(171), 40.5},
      {"coolant 172, second segment", coolantC(172), 40.0},
      {"coolant 88", coolantC(88), 80.0},
      {"gas temp 154, lower segment", gasTempC(154), 20.6},
      {"gas temp 155, upper segment", gasTempC(155), 20.0},
      {"battery with the low nibble rounded", batteryVolts(16, 193), 13.80},
      {"battery low nibble 2.5 rounds to even 2", batteryVolts(0x28, 2), 0.15},
      {"battery low nibble 3.5 rounds to even 4", batteryVolts(0x38, 2), 0.16},
      {"fuel level 152", fuelLevelVolts(152), 1.0},
      {"fuel level 100", fuelLevelVolts(100), -1.17},
  };
  // EXPECT_DOUBLE_EQ allows only a few units in the last place, so rounded results must come out
  // exactly.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
}

// The cases sit on both sides of each limit. Coolant is faulty below 30 and at 254, gas
// temperature below 20 and at 254, and 253 is good for both.
TEST(LiveDecode, SensorFaultRanges) {
  struct Case {
    std::uint8_t raw;
    bool coolant, gas;
  };
  const Case cases[] = {{19, true, true},   {20, true, false},   {29, true, false},
                        {30, false, false}, {253, false, false}, {254, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(coolantFaulty(c.raw), c.coolant) << int(c.raw);
    EXPECT_EQ(gasTempFaulty(c.raw), c.gas) << int(c.raw);
  }
}

// 0x8025 sets bits 15, 5, 2 and 0. bits[0] is the lowest bit, so the array reads upward from it.
TEST(LiveDecode, BitsFillFromBitZeroUpwards) {
  const auto bits = bitsOf<16>(0x8025);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(bits[2], 1);
  EXPECT_EQ(bits[5], 1);
  EXPECT_EQ(bits[15], 1);
  EXPECT_EQ(bits[1] + bits[3] + bits[4] + bits[14], 0);
}
