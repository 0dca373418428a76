/*
 * Checks the service commands of the simulated ECU against its fault table, its counters and the
 * gas pressure seen in live frames. Clearing faults zeroes table words 7 to 10 and the live fault
 * flag, but leaves the stream running. Element tests only count pulses and change the gas
 * pressure. A flow test holds the pressure until it is switched off. A written block that stalls
 * leaves the table as it was. The `standing` helper builds an engine that never gets its key on,
 * and `repeat` paces pulses 200 ms apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ecusim_bench.h"

using ecusim_bench::Bench;
using ecusim_bench::Frame;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;

using Bytes = std::vector<std::uint8_t>;

namespace {

ecusim::EngineSettings standing() {
  ecusim::EngineSettings s;
  // With no key-on time the engine never starts, which is why frames show 75 rpm and petrol.
  s.keyOnAt.reset();
  return s;
}

// Sends a frame `times` times, 200 ms apart, as the element test does.
void repeat(Bench& b, std::initializer_list<std::uint8_t> frame, int times) {
  for (int i = 0; i < times; ++i) {
    // The pause comes before each send, so 14 repeats take 2.8 s.
    b.runFor(200 * kMillisecond);
    b.send(frame);
  }
}

}  // namespace

TEST(EcuService, ClearingFaultsEmptiesTheFaultWordsAndTheLiveFlag) {
  for (bool withEngine : {true, false}) {
    Bench b(withEngine ? std::optional(ecusim::EngineSettings{}) : std::nullopt);
    // Words 7 and 10 sit inside the cleared range. Words 6 and 11 sit just outside it and must
    // keep their values.
    b.ecu.table[7] = 0x0005;
    b.ecu.table[10] = 0x8000;
    b.ecu.table[6] = 0x1234;
    b.ecu.table[11] = 0x4321;
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(kSecond + 50 * kMillisecond);
    // Bit 0x1000 of the frame's fault flags is set while any of the fault words hold a value, and
    // it is checked with and without an engine.
    EXPECT_EQ(b.lastFrame().faultFlags() & 0x1000, 0x1000) << withEngine;

    const Nanos t0 = b.loop.now();
    b.send({0x43, 0xA8, 0x45});
    b.runFor(kSecond);
    // Frames from 50 ms after the clear onward must not show the fault flag.
    for (const Frame& f : b.frames(t0 + 50 * kMillisecond))
      EXPECT_EQ(f.faultFlags() & 0x1000, 0) << withEngine;
    for (int w = 7; w <= 10; ++w) EXPECT_EQ(b.ecu.table[w], 0) << w;
    EXPECT_EQ(b.ecu.table[6], 0x1234);
    EXPECT_EQ(b.ecu.table[11], 0x4321);
    EXPECT_EQ(b.ecu.service().faultClears, 1);
    EXPECT_TRUE(b.ecu.streaming());  // the clear does not end the stream

    // A fault stored anew shows again.
    b.ecu.table[8] = 0x0100;
    // The flag must come back within 300 ms of the new word being set, so it follows the table and
    // not only a past event.
    b.runFor(300 * kMillisecond);
    EXPECT_EQ(b.lastFrame().faultFlags() & 0x1000, 0x1000) << withEngine;
  }
}

TEST(EcuService, ClearedFaultsReadBackAsZeroWords) {
  Bench b(std::nullopt);
  b.ecu.table[9] = 0xFFFF;
  b.send({0x43, 0xA8, 0x45});
  b.runFor(100 * kMillisecond);
  const Nanos t0 = b.loop.now();
  b.send({0xAA, 0x58, 0x02});
  b.runFor(kSecond);
  const Bytes reply = b.received(t0);
  // Echo, 0xFB, then 84 bytes, which is 42 words. Word w sits at bytes 4 + 2w and 5 + 2w, so word
  // 9 is at bytes 22 and 23. Both bytes are checked, so byte order does not matter.
  ASSERT_EQ(reply.size(), 3u + 1u + 84u);
  EXPECT_EQ(reply[3], 0xFB);
  for (int w = 7; w <= 10; ++w) {
    EXPECT_EQ(reply[4 + 2 * w], 0) << w;
    EXPECT_EQ(reply[5 + 2 * w], 0) << w;
  }
}

TEST(EcuService, ElementTestsAreRecordedAndMoveOnlyTheGasPressure) {
  Bench b(standing());
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(kSecond);
  const double resting = b.lastFrame().gasPressure();
  // The stopped engine reads about 1013, within 5.
  EXPECT_NEAR(resting, 1013, 5);

  const Nanos t0 = b.loop.now();
  b.send({0x24, 0x69, 0x37});
  b.runFor(100 * kMillisecond);
  EXPECT_EQ(b.ecu.service().switchTests, 1);

  // The 0x14 pulses raise the reading by between 800 and 1010 above the start.
  repeat(b, {0x19, 0x70, 0x14}, 14);  // the valve fills the reducer
  b.runFor(300 * kMillisecond);
  EXPECT_EQ(b.ecu.service().valvePulses, 14);
  const double filled = b.lastFrame().gasPressure();
  EXPECT_GT(filled, 1013 + 800);
  EXPECT_LT(filled, 1013 + 1010);

  repeat(b, {0x19, 0x70, 0x03}, 14);  // each injector click lets a little gas out
  b.runFor(300 * kMillisecond);
  // Command byte 0x03 is counted at index 2 of injectorPulses. Index 0 must stay untouched.
  EXPECT_EQ(b.ecu.service().injectorPulses[2], 14);
  EXPECT_EQ(b.ecu.service().injectorPulses[0], 0);
  const double clicked = b.lastFrame().gasPressure();
  EXPECT_LT(clicked, filled - 80);
  EXPECT_GT(clicked, resting);

  // Every frame since the first command must still show 75 rpm, no petrol time, no test flags and
  // petrol, so the element tests change nothing but the counters and the gas pressure.
  for (const Frame& f : b.frames(t0)) {
    EXPECT_EQ(f.rpm(), 75);
    EXPECT_EQ(f.petrolTime(1), 0);
    EXPECT_EQ(f.testFlags(), 0);
    EXPECT_TRUE(f.onPetrol());
  }
  EXPECT_TRUE(b.ecu.streaming());
}

TEST(EcuService, InjectorClicksLeaveARunningEngineAlone) {
  ecusim::EngineSettings s;
  // Noise is off so that before and after can be compared within tight tolerances.
  s.noise = 0;
  Bench b(s);
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(10 * kSecond);
  const Frame before = b.lastFrame();
  repeat(b, {0x19, 0x70, 0x01}, 14);
  repeat(b, {0x19, 0x70, 0x14}, 14);
  b.runFor(500 * kMillisecond);
  const Frame after = b.lastFrame();
  EXPECT_NEAR(after.petrolTime(1), before.petrolTime(1), 0.001);
  EXPECT_NEAR(after.rpm(), before.rpm(), 1);
  EXPECT_NEAR(after.map(), before.map(), 1);
  EXPECT_NEAR(after.gasPressure(), before.gasPressure(), 3);
}

TEST(EcuService, FlowTestOfAStandingEngineHoldsTheGasBelowItsFullPressure) {
  Bench b(standing());
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(kSecond);
  b.send({0x21, 0x21, 0x14});
  b.runFor(6 * kSecond);
  EXPECT_TRUE(b.ecu.service().inTestMode);
  EXPECT_EQ(b.ecu.service().testModeStarts, 1);
  // After 6 s of the flow test the pressure is held about 150 below 1013 + 1000, within 20.
  EXPECT_NEAR(b.lastFrame().gasPressure(), 1013 + 1000 - 150, 20);
  EXPECT_EQ(b.lastFrame().rpm(), 75);

  b.send({0x21, 0x21, 0x00});
  b.runFor(3 * kSecond);
  EXPECT_FALSE(b.ecu.service().inTestMode);
  const double closed = b.lastFrame().gasPressure();
  // With the test off the pressure must fall more than another 50, but stay above 1013 + 500 after
  // 3 s.
  EXPECT_LT(closed, 1013 + 1000 - 150 - 50);  // the closed system slowly loses its pressure
  EXPECT_GT(closed, 1013 + 500);
}

// A written block that never follows its header, or stops partway, is
// dropped: the bytes after the pause are commands again and the table keeps
// what it held.
TEST(EcuService, AWrittenBlockThatStallsIsDroppedAndLaterCommandsAreHeard) {
  for (int partial : {0, 40}) {
    Bench b(std::nullopt);
    const auto table = b.ecu.table;
    // Header of a block write. Then nothing is sent, or 40 of its bytes, each as its own send,
    // before a 2 s pause.
    b.send({0x46, 0x58, 0x02});
    b.runFor(50 * kMillisecond);
    for (int i = 0; i < partial; ++i) b.send({0x11});
    b.runFor(2 * kSecond);
    const Nanos t0 = b.loop.now();
    b.send({0xAA, 0x58, 0x02});
    b.runFor(kSecond);
    // A full 88-byte answer shows that the read was taken as a command and not as block data.
    EXPECT_EQ(b.received(t0).size(), 3u + 1u + 84u) << partial << " bytes of the block";
    EXPECT_EQ(b.ecu.table, table) << partial << " bytes of the block";
  }
}
