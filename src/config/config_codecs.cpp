/*
 * Converts the configuration block's byte entries into the units the pages show, and packs the
 * block into the 96-byte image written to the ECU and back. Entries are doubles, so toByte rounds
 * and clamps each one before use as a byte, in word, unpackBits and writeImage alike. The image
 * layout lives only in imagePosition, which writeImage and blockOfImage share, so the two stay
 * inverse for entries that are already whole bytes.
 */
#include "config/config_codecs.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace config {

namespace {

// Clamping after rounding keeps the cast in range: 300.4 gives 255 and -2 gives 0.
std::uint8_t toByte(double entry) {
  return static_cast<std::uint8_t>(std::clamp(numeric::round(entry), 0.0, 255.0));
}

// Where entry i stands in the write image.
int imagePosition(int i) {
  // Entry 0 goes to 3, entries 1 to 3 to 5 to 7, entries 4 to 14 to 8, 10, ... 28, and entries 15
  // to 80 to 30 to 95.
  if (i == 0) return 3;
  if (i <= 3) return 4 + i;
  if (i <= 14) return 8 + 2 * (i - 4);
  return 15 + i;
}

}  // namespace

unsigned word(const Block& b, int low) {
  // Bytes 166 (low) and 14 (high) give 14 * 256 + 166 = 3750.
  return toByte(b[low + 1]) * 256u + toByte(b[low]);
}

void setWord(Block& b, int low, unsigned value) {
  b[low] = value % 256;
  b[low + 1] = (value / 256) % 256;
}

double temperature(double code) {
  return code < 172 ? 121.9 - 0.4762 * code : 145.85 - 0.6154 * code;
}

double railPressure(double code) {
  return numeric::round(code / 1.05) * 10;
}

long rpmOfPeriod(long period) {
  // A period of 3750 gives 1000 RPM; a period of 0 gives 0 instead of dividing by zero.
  return period == 0 ? 0 : 3750000 / period;
}

long periodOfRpm(long rpm) {
  return rpm == 0 ? 0 : 3750000 / rpm;
}

long switchRpm(const Block& b) {
  const long period = word(b, SwitchRpmPeriod);
  return rpmOfPeriod(period == 0 ? 3750 : period);
}

double idleSwitchRpm(const Block& b) {
  const unsigned period = word(b, IdleSwitchPeriod);
  return idleRpm(period == 0 ? 3750 : period);
}

double fuelLevelVolts(double code) {
  return numeric::round((code - 128) / 24, 2);
}

double enrichmentPercent(double code) {
  return numeric::round((code - 128) / 128 * 100);
}

double decayRate(double enrichCode, double resolveCode) {
  // Codes 136 and 16 give round(8 * 42.667 / 16) = 21; codes 160 and 4 give 341, limited to 255.
  if (resolveCode == 0) return enrichCode == 128 ? 0 : 255;
  return std::min(255.0, unlimitedDecayRate(enrichCode, resolveCode));
}

double unlimitedDecayRate(double enrichCode, double resolveCode) {
  return numeric::round(std::fabs((enrichCode - 128) * 42.667) / resolveCode);
}

double tipInDeltaMs(double code) {
  return numeric::round(code / 10, 1);
}

double tipOutDeltaRpm(unsigned value) {
  return numeric::round(value * 3.0 / 10) * 10;
}

double idleRpm(unsigned period) {
  return period == 0 ? 0 : numeric::round(375000.0 / period) * 10;
}

std::pair<unsigned, unsigned> idlePeriods(long rpm) {
  // 1000 RPM gives 3750 and 3750000 / 1100 = 3409 in integer division.
  return {static_cast<unsigned>(periodOfRpm(rpm)), static_cast<unsigned>(periodOfRpm(rpm + 100))};
}

double timeMs(unsigned value) {
  return numeric::round(value / 2000.0, 2);
}

double peakAt13V8(const Block& b) {
  return numeric::round(word(b, PeakBase) / 2000.0 - word(b, PeakSlope) / 18300.0 * 13.8, 1);
}

double holdVoltsAt13V8(const Block& b) {
  const double duty = word(b, HoldBase) / 65536.0 - word(b, HoldSlope) / 599496.0 * 13.8;
  return numeric::round(duty * 13.8 - 0.6, 1);
}

std::array<std::uint8_t, 8> unpackBits(double byte) {
  std::array<std::uint8_t, 8> flags{};
  // Bit 0 comes first, so 5 gives 1, 0, 1, 0, 0, 0, 0, 0.
  unsigned v = toByte(byte);
  for (std::uint8_t& f : flags) {
    f = v % 2;
    v /= 2;
  }
  return flags;
}

double packBits(const std::uint8_t* flags) {
  unsigned v = 0;
  for (int i = 0; i < 8; ++i) v += (flags[i] != 0 ? 1u : 0u) << i;
  return v;
}

WriteImage writeImage(const Block& b) {
  WriteImage image{};
  // 0xFC is 252, the mark read back as kImageMark; every filler position stays 0 from the
  // value-initialized array.
  image[0] = 0xFC;
  for (int i = 0; i < 81; ++i) image[imagePosition(i)] = toByte(b[i]);
  return image;
}

Block blockOfImage(const WriteImage& image) {
  Block b{};
  for (int i = 0; i < 81; ++i) b[i] = image[imagePosition(i)];
  return b;
}

}  // namespace config
