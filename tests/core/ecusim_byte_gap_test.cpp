#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "ecusim_bench.h"

using ecusim_bench::Bench;
using platform::kMillisecond;
using platform::Nanos;

namespace {

struct GapCase {
  Nanos frameGap;  // the ECU's rule
  Nanos pause;     // the one pause the tool makes
  bool heard;
};

// The ECU's own rule first, then the looser one the simulator behind a
// pseudo-terminal is given.
constexpr GapCase kGapCases[] = {
    {5 * kMillisecond, 4 * kMillisecond, true},
    {5 * kMillisecond, 6 * kMillisecond, false},
    {500 * kMillisecond, 6 * kMillisecond, true},
    {500 * kMillisecond, 501 * kMillisecond, false},
};

// Sends `bytes` one by one, 2 ms apart (the line carries each in about
// 1 ms), with `pause` after the byte at `pauseAfter`.
template <std::size_t N>
void sendSpaced(Bench& b, const std::array<std::uint8_t, N>& bytes, std::size_t pauseAfter,
                Nanos pause) {
  for (std::size_t i = 0; i < N; ++i) {
    b.send({bytes[i]});
    b.runFor(i == pauseAfter ? pause : 2 * kMillisecond);
  }
}

}  // namespace

// A pause longer than the ECU's gap inside a written block drops the block:
// the table keeps what it held.
TEST(EcuByteGap, ABlockWithALongerPauseIsDropped) {
  for (const GapCase& c : kGapCases) {
    Bench b(std::nullopt);
    b.ecu.frameGap = c.frameGap;
    const std::uint16_t before = b.ecu.table[0];
    std::array<std::uint8_t, 84> block{};
    block[0] = static_cast<std::uint8_t>(before + 1);
    block[1] = static_cast<std::uint8_t>(before >> 8);
    b.send({0x46, 0x58, 0x02});
    b.runFor(50 * kMillisecond);
    sendSpaced(b, block, 40, c.pause);
    b.runFor(kMillisecond * 1000);
    EXPECT_EQ(b.ecu.table[0] != before, c.heard)
        << c.frameGap / kMillisecond << " ms rule, " << c.pause / kMillisecond << " ms pause";
  }
}

// A frame whose bytes come further apart than the gap is no command.
TEST(EcuByteGap, AFrameWithALongerPauseIsNoCommand) {
  for (const GapCase& c : kGapCases) {
    Bench b(std::nullopt);
    b.ecu.frameGap = c.frameGap;
    sendSpaced(b, std::array<std::uint8_t, 3>{0xAA, 0x37, 0x02}, 0, c.pause);
    b.runFor(kMillisecond * 100);
    EXPECT_EQ(b.ecu.commands().size(), c.heard ? 1u : 0u)
        << c.frameGap / kMillisecond << " ms rule, " << c.pause / kMillisecond << " ms pause";
  }
}
