/*
 * Checks how the simulated ECU reports the fuel sender in its live frames: the raw level byte and
 * a ready bit in the status word. Each case builds a fresh Bench, sets `fuelSender` to a fitted
 * flag and a percentage, starts the live stream and keeps it alive with a message every second.
 * The first test checks the level byte from the first frame onwards and when the ready bit comes
 * on. The second test checks that two tool commands clear the ready bit, and that only a new
 * stream sets it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ecusim_bench.h"

using ecusim_bench::Bench;
using ecusim_bench::Frame;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;

namespace {

// Bit 2 of the frame's status word, value 4.
constexpr int kLevelReady = 1 << 2;

bool levelReady(const Frame& f) {
  return (f.status() & kLevelReady) != 0;
}
int levelByte(const Frame& f) {
  return f.byte(live::field::kFuelLevelRaw);
}

}  // namespace

TEST(EcuFuelSender, TheLevelIsReadAtOnceAndReportedReadyOnceTheSenderSettled) {
  struct Case {
    bool fitted;
    double percent;
    // Worked from this note: 50 % is 2.5 V, so 128 + 2.5 * 24 = 188; 0 % gives 140 and 100 % gives
    // 236. The 130 % case expects 236 too, so the level stops at full scale. The unfitted case
    // expects its own fixed value.
    int raw;  // 128 + 24 per volt, 0.5 V empty to 4.5 V full
  };
  const Case cases[] = {
      {true, 0, 140}, {true, 50, 188}, {true, 100, 236}, {true, 130, 236}, {false, 50, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fitted " << c.fitted << ", " << c.percent << " %");
    Bench b;
    b.ecu.fuelSender = {c.fitted, c.percent};
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(3 * kSecond);
    const std::vector<Frame> frames = b.frames();
    ASSERT_GT(frames.size(), 20u);
    for (const Frame& f : frames) {
      EXPECT_EQ(levelByte(f), c.raw);
      // Frames between kSenderSettle and 10 ms after it are not checked either way, so the bit may
      // turn on anywhere in that band.
      const bool settled = f.time >= ecusim::kSenderSettle + 10 * kMillisecond;
      // Without a sender the bit must stay off for the whole run, not only before the settle time.
      if (!c.fitted || f.time < ecusim::kSenderSettle) {
        EXPECT_FALSE(levelReady(f)) << f.time;
      }
      if (c.fitted && settled) {
        EXPECT_TRUE(levelReady(f)) << f.time;
      }
    }
  }
}

// The petrol check and the tool's fuel switch must never wait on the sender.
TEST(EcuFuelSender, ThePetrolCheckAndGasHeldByTheToolTakeTheLevelAway) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> command;
    // Sent after the command; empty: nothing.
    std::vector<std::uint8_t> undo;
    bool readyAgainInTheSameStream;
  };
  const Case cases[] = {
      {"petrol check", {0x4E, 0xD3, 0xE7}, {}, false},
      {"held on gas", {0x16, 0x16, 0x01}, {0x16, 0x16, 0x0F}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.ecu.fuelSender = {true, 50};
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(2 * kSecond);
    ASSERT_TRUE(levelReady(b.lastFrame()));
    // Each byte of the command goes out in its own send, in order.
    for (std::uint8_t byte : c.command) b.send({byte});
    Nanos t0 = b.loop.now();
    b.runFor(kSecond);
    // The first 50 ms after the command are skipped so the ECU has time to act on it. From then
    // on, for a whole second, no frame may show the level as ready.
    for (const Frame& f : b.frames(t0 + 50 * kMillisecond)) EXPECT_FALSE(levelReady(f));
    if (!c.undo.empty()) {
      for (std::uint8_t byte : c.undo) b.send({byte});
      b.runFor(300 * kMillisecond);
    }
    // For the petrol check the bit stays off for the rest of this stream. The gas case is undone
    // and must be ready again within 300 ms.
    EXPECT_EQ(levelReady(b.lastFrame()), c.readyAgainInTheSameStream);

    // A new stream reads the sender afresh.
    b.send({0xAA, 0x37, 0x00});
    b.runFor(100 * kMillisecond);
    b.startLive();
    t0 = b.loop.now();
    // This runs 500 ms past the settle time, so the first frame of the new stream is not ready and
    // the last one is.
    b.runFor(ecusim::kSenderSettle + 500 * kMillisecond);
    const std::vector<Frame> frames = b.frames(t0);
    ASSERT_FALSE(frames.empty());
    EXPECT_FALSE(levelReady(frames.front()));
    EXPECT_TRUE(levelReady(frames.back()));
  }
}
