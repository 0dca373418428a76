/*
 * Checks the config codecs that turn raw block bytes into displayed figures and back. These cover
 * temperatures, rail pressure, fuel-level volts, enrichment, time and rpm words, decay rate,
 * injector figures at 13.8 V and option-bit packing. The last two tests check the 96-byte write
 * image a Block is sent as, and blockOfImage reading it back.
 */
#include <gtest/gtest.h>

#include "common/numeric.h"
#include "config/config_codecs.h"

using namespace config;

// Higher codes read colder: 254 is -10 degrees, 1 is 121 degrees. Codes 171 and 172 both round to
// 40.
TEST(ConfigCodecs, TemperatureCodes) {
  struct Case {
    double code;
    double degrees;
  };
  for (const Case& c : {Case{172, 40}, Case{254, -10}, Case{1, 121}, Case{171, 40}, Case{100, 74}})
    EXPECT_EQ(numeric::round(temperature(c.code)), c.degrees) << c.code;
  EXPECT_DOUBLE_EQ(numeric::round(temperature(150), 1), 50.5);
}

TEST(ConfigCodecs, PressureVoltsAndPercent) {
  // The cases fit fuel volts = (code - 128) / 24, so 141 gives 13 / 24 = 0.54 to two places. They
  // fit enrichment = (code - 128) * 50 / 64 rounded, so 2 gives -98.4 and shows -98. timeMs
  // divides by 2000 and rounds to two places, so 2001 gives 1.0.
  EXPECT_EQ(railPressure(178), 1700);
  EXPECT_EQ(railPressure(20), 190);
  EXPECT_DOUBLE_EQ(fuelLevelVolts(128), 0);
  EXPECT_DOUBLE_EQ(fuelLevelVolts(254), 5.25);
  EXPECT_DOUBLE_EQ(fuelLevelVolts(141), 0.54);
  struct Case {
    double code;
    double percent;
  };
  for (const Case& c : {Case{128, 0}, Case{192, 50}, Case{2, -98}, Case{154, 20}})
    EXPECT_EQ(enrichmentPercent(c.code), c.percent) << c.code;
  EXPECT_DOUBLE_EQ(tipInDeltaMs(35), 3.5);
  EXPECT_EQ(tipOutDeltaRpm(7), 20);
  EXPECT_DOUBLE_EQ(timeMs(2001), 1.0);
  EXPECT_DOUBLE_EQ(timeMs(2021), 1.01);
}

// A switch period of 0 still reads as 1000 rpm, whereas idleRpm(0) gives 0. periodOfRpm(1000) is
// 3750 (166 + 14 * 256) and periodOfRpm(3000) is 1250. setWord stores the low byte first.
TEST(ConfigCodecs, EngineSpeedsAndPeriods) {
  Block b{};
  EXPECT_EQ(switchRpm(b), 1000);  // a period of 0
  setWord(b, SwitchRpmPeriod, static_cast<unsigned>(periodOfRpm(1000)));
  EXPECT_EQ(b[2], 166);
  EXPECT_EQ(b[3], 14);
  setWord(b, SwitchRpmPeriod, static_cast<unsigned>(periodOfRpm(3000)));
  EXPECT_EQ(b[2], 226);
  EXPECT_EQ(b[3], 4);
  EXPECT_EQ(switchRpm(b), 3000);

  const auto [period, back] = idlePeriods(700);
  EXPECT_EQ(period, 5357u);
  EXPECT_EQ(back, 4687u);
  EXPECT_EQ(idleRpm(period), 700);
  EXPECT_EQ(idleRpm(0), 0);
}

// Enrichments equally far from 128 (154 and 102) give the same rate. A resolve of 0 with any
// enrichment gives the byte's maximum 255, while 128 with resolve 0 gives 0.
TEST(ConfigCodecs, DecayRateIsAByte) {
  struct Case {
    double enrich, resolve, rate;
  };
  for (const Case& c : {Case{128, 20, 0}, Case{154, 20, 55}, Case{102, 20, 55}, Case{255, 1, 255},
                        Case{154, 0, 255}, Case{128, 0, 0}})
    EXPECT_EQ(decayRate(c.enrich, c.resolve), c.rate) << c.enrich << "/" << c.resolve;
}

TEST(ConfigCodecs, InjectorAtThirteenPointEightVolts) {
  Block b{};
  setWord(b, PeakBase, 15900);
  setWord(b, PeakSlope, 4573);
  setWord(b, HoldBase, 60000);
  setWord(b, HoldSlope, 20000);
  EXPECT_DOUBLE_EQ(peakAt13V8(b), 4.5);
  EXPECT_DOUBLE_EQ(holdVoltsAt13V8(b), 5.7);
}

// Index i of the unpacked array holds bit i, so 0xC4 sets indices 2, 6 and 7.
TEST(ConfigCodecs, OptionBitsUnpackFromBitZeroUpward) {
  const auto flags = unpackBits(0xC4);
  const std::array<std::uint8_t, 8> expected{0, 0, 1, 0, 0, 0, 1, 1};
  EXPECT_EQ(flags, expected);
  for (int byte : {0, 1, 0x5A, 0xC4, 255})
    EXPECT_EQ(packBits(unpackBits(byte).data()), byte) << byte;
}

// The image starts with 0xFC, 0 and 0. Bytes 0 to 3 follow each with a zero after it, as do bytes
// 4 to 14. Bytes 15 to 80 then take one image byte each, from 30 through 95.
TEST(ConfigCodecs, WriteImageLayout) {
  Block b{};
  for (int i = 0; i < 81; ++i) b[i] = 100 + i;
  const WriteImage image = writeImage(b);
  ASSERT_EQ(image.size(), 96u);
  EXPECT_EQ(image[0], 0xFC);
  EXPECT_EQ(image[1], 0x00);
  EXPECT_EQ(image[2], 0x00);
  EXPECT_EQ(image[3], 100);
  EXPECT_EQ(image[4], 0x00);
  EXPECT_EQ(image[5], 101);
  EXPECT_EQ(image[7], 103);
  for (int i = 4; i <= 14; ++i) {
    EXPECT_EQ(image[8 + 2 * (i - 4)], 100 + i) << i;
    EXPECT_EQ(image[9 + 2 * (i - 4)], 0) << i;
  }
  for (int i = 15; i <= 80; ++i) EXPECT_EQ(image[30 + i - 15], 100 + i) << i;
  EXPECT_EQ(blockOfImage(image), b);
}

// Each image byte is clamped to 0..255 and rounded half to even, so 2.5 becomes 2 and 3.5 becomes
// 4.
TEST(ConfigCodecs, WriteImageKeepsEveryValueWithinAByte) {
  Block b{};
  b[0] = 300;
  b[1] = -4;
  b[2] = 2.5;  // ties to even
  b[3] = 3.5;
  const WriteImage image = writeImage(b);
  EXPECT_EQ(image[3], 255);
  EXPECT_EQ(image[5], 0);
  EXPECT_EQ(image[6], 2);
  EXPECT_EQ(image[7], 4);
}
