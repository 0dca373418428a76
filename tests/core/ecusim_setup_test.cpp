/*
 * Checks engine detection and the MAP sensor setup of the simulated ECU. The detection command 29
 * 79 1F ends any stream and answers late. After the echo come eight slot bytes, one cylinder
 * bitmask per firing slot, and a ninth byte equal to the cylinder mask. With the engine stopped or
 * missing, all nine are zero. Two configuration bits choose whether MAP counts come from the car's
 * sensor, and a two-point calibration written into table words 5 and 6 must turn those counts into
 * the true pressure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ecusim/firing_pattern.h"
#include "ecusim_bench.h"

using ecusim_bench::Bench;
using ecusim_bench::Frame;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;

using Bytes = std::vector<std::uint8_t>;

TEST(EcuSetup, DetectionAnswersWithTheSlotsOfTheFiringPattern) {
  struct Case {
    std::string what;
    ecusim::FiringSlots firing;
    std::uint8_t cylinderMask;
    bool engineRuns;
    Bytes slotsAndCheck;  // what follows the echo
  };
  // Cylinder n is bit n-1. Pairs 1+4 gives 1|8 = 9 and 2+3 gives 6. With mask 15, the six-cylinder
  // order 1-5-3-6-2-4 keeps only cylinders 1, 3, 2 and 4, giving 01 04 02 08.
  const std::vector<Case> cases{
      {"sequential 1-3-4-2", ecusim::kSequential1342, 15, true, {1, 4, 8, 2, 0, 0, 0, 0, 15}},
      {"pairs 1+4, 2+3", ecusim::kPairs14And23, 15, true, {9, 6, 0, 0, 0, 0, 0, 0, 15}},
      {"all at once", ecusim::kAllAtOnce4, 15, true, {15, 0, 0, 0, 0, 0, 0, 0, 15}},
      {"six cylinders",
       ecusim::kSequential153624,
       63,
       true,
       {0x01, 0x10, 0x04, 0x20, 0x02, 0x08, 0, 0, 0x3F}},
      {"eight cylinders",
       ecusim::kSequential15486372,
       255,
       true,
       {0x01, 0x10, 0x08, 0x80, 0x20, 0x04, 0x40, 0x02, 0xFF}},
      {"six cylinders on four outputs",
       ecusim::kSequential153624,
       15,
       true,
       {0x01, 0x04, 0x02, 0x08, 0, 0, 0, 0, 0x0F}},
      {"engine stopped", ecusim::kSequential1342, 15, false, Bytes(9, 0)},
  };
  for (const Case& c : cases) {
    ecusim::EngineSettings s;
    s.firing = c.firing;
    if (!c.engineRuns) s.keyOnAt.reset();
    Bench b(s, c.cylinderMask);
    b.startLive();  // detection ends the stream: the answer comes alone
    b.runFor(kSecond);
    const Nanos t0 = b.loop.now();
    b.send({0x29, 0x79, 0x1F});
    b.runFor(900 * kMillisecond);
    // Bytes in the first 150 ms, such as the end of the stream, are allowed. After that nothing
    // may come until 900 ms.
    EXPECT_EQ(b.received(t0 + 150 * kMillisecond), Bytes{}) << c.what;
    b.runFor(2100 * kMillisecond);  // the tool reads 3 s after its command
    Bytes expected{0x29, 0x79, 0x1F};
    expected.insert(expected.end(), c.slotsAndCheck.begin(), c.slotsAndCheck.end());
    const Bytes got = b.received(t0);
    ASSERT_GE(got.size(), expected.size()) << c.what;
    // Only the last 12 bytes are compared, because stream frames may come before the answer.
    EXPECT_EQ(Bytes(got.end() - 12, got.end()), expected) << c.what;
    EXPECT_FALSE(b.ecu.streaming()) << c.what;
  }
}

TEST(EcuSetup, DetectionWithoutAnEngineAnswersZeros) {
  Bench b(std::nullopt);
  b.send({0x29, 0x79, 0x1F});
  b.runFor(3 * kSecond);
  Bytes expected{0x29, 0x79, 0x1F};
  // Without an engine there is no stream, so the whole reply is exactly the echo and nine zeros.
  expected.resize(12, 0);
  EXPECT_EQ(b.received(), expected);
}

namespace {

// The configuration bits of a lambda sensor of the OEM kind: byte 19 bit 1, byte 20 bit 7.
void selectLambda(Bench& b, bool connected, bool oem) {
  // Each bit is cleared and then set as asked, leaving the other bits of the byte as they were.
  b.ecu.config[19] = static_cast<std::uint8_t>((b.ecu.config[19] & ~0x02) | (connected ? 0x02 : 0));
  b.ecu.config[20] = static_cast<std::uint8_t>((b.ecu.config[20] & ~0x80) | (oem ? 0x80 : 0));
}

double meanCounts(const Bench& b, Nanos span) {
  // Mean raw MAP counts over the frames in the last `span` of simulated time.
  return b.mean(b.loop.now() - span, b.loop.now(), [](const Frame& f) { return f.mapCounts(); });
}

}  // namespace

TEST(EcuSetup, MapReadingComesFromTheCarsSensorOnlyWithTheOemLambdaOption) {
  struct Case {
    bool connected, oem;
    double idleCounts;  // near 420 for the ECU's own sensor at 350 mbar
  };
  // Only the case with both bits set reads the car's sensor, which gives about 1503 counts at
  // idle.
  for (const Case c : {Case{false, false, 420}, Case{true, false, 420}, Case{false, true, 420},
                       Case{true, true, 1503}}) {
    Bench b;
    selectLambda(b, c.connected, c.oem);
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(5 * kSecond);
    EXPECT_NEAR(meanCounts(b, 2 * kSecond), c.idleCounts, 12) << c.connected << c.oem;
  }
}

TEST(EcuSetup, TwoPointCalibrationOfTheOemMapSensorReadsTheTrueMap) {
  Bench b;
  selectLambda(b, true, true);
  // Word 5 is the gain as a fixed-point number with 16384 meaning 1.0. Word 6 is the offset, here
  // 0.
  EXPECT_EQ(b.ecu.table[5], 16384);  // neutral correction, as the lambda page writes it first
  EXPECT_EQ(b.ecu.table[6], 0);
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(5 * kSecond);
  const double idle = meanCounts(b, kSecond);
  // Clearing the key-on time stops the engine, so MAP rises toward 1013 mbar.
  b.ecu.engine->settings.keyOnAt.reset();
  b.runFor(5 * kSecond);
  const double stopped = meanCounts(b, kSecond);
  EXPECT_GE(stopped, idle + 300);  // the page's plausibility check passes

  // The fitter's two points: 350 mbar at idle, 1013 mbar with the engine stopped.
  const double pi = 350, ps = 1013;
  // The gain maps the count span between stopped and idle onto (1013 - 350) * 1.68 = 1113.84. The
  // offset is chosen so that the idle counts come out as (350 - 100) * 1.68.
  const double gain = (ps - pi) * 1.68 / (stopped - idle);
  const double offset = idle * gain - (pi - 100) * 1.68;
  b.ecu.table[5] = static_cast<std::uint16_t>(std::nearbyint(gain * 16384));
  const long offsetWord = std::lround(offset);
  // A negative offset is stored as a 16-bit two's-complement word, so -5 becomes 65531.
  b.ecu.table[6] = static_cast<std::uint16_t>(offsetWord < 0 ? offsetWord + 65536 : offsetWord);

  b.runFor(2 * kSecond);
  EXPECT_NEAR(b.lastFrame().map(), 1013, 3);
  // Key on again: idle must read 350 mbar, and half load must read 675 mbar, within the given
  // tolerances.
  b.ecu.engine->settings.keyOnAt = b.loop.now();
  b.runFor(5 * kSecond);
  EXPECT_NEAR(b.mean(b.loop.now() - kSecond, b.loop.now(), [](const Frame& f) { return f.map(); }),
              350, 4);
  b.ecu.engine->settings.load = 0.5;
  b.runFor(3 * kSecond);
  EXPECT_NEAR(b.mean(b.loop.now() - kSecond, b.loop.now(), [](const Frame& f) { return f.map(); }),
              675, 5);
}
