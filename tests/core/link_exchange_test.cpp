/*
 * Drives the tool's serial link against a simulated ECU, with an event loop that counts simulated
 * milliseconds. The tests cover starting and stopping the live stream, reading the config and
 * table blocks into the tool's copies, sending a command in a gap of the stream, the program
 * read-back, and checking that two identical runs put identical bytes on the line. EcuLine counts
 * liveCycle calls, which tells the tests how many live frames were handled.
 */
#include <gtest/gtest.h>

#include "link/frames.h"
#include "support/sim_fixture.h"

using namespace frames;

namespace {

// Opens ECU port 4 when constructed and hooks liveCycle so that each live frame adds one to
// liveCycles.
class EcuLine : public SimFixture {
 protected:
  EcuLine() {
    openEcuPort(4);
    tool.link.liveCycle = [this] { ++liveCycles; };
  }
  int liveCycles = 0;
};

}  // namespace

TEST_F(EcuLine, LiveStreamStartsWithEchoAndRunsUntilStopped) {
  // After one simulated second the ECU has received exactly these three bytes, and at least eight
  // live cycles have run.
  tool.link.request(kModeLive, kLiveReplyLength, kStartLive);
  loop.runForMs(1000);
  EXPECT_EQ(toEcu(), (Bytes{0xAA, 0x37, 0x02}));
  EXPECT_GE(liveCycles, 8);
  const int before = liveCycles;
  EXPECT_TRUE(tool.link.send(kStopLive));
  loop.runForMs(1000);
  EXPECT_LE(liveCycles - before, 1);  // at most the frame already on the wire
  EXPECT_FALSE(ecu.streaming());
}

TEST_F(EcuLine, BlocksComeFromTheEcusMemory) {
  tool.link.request(kModeConfig, kConfigReplyLength, kReadConfig);
  loop.runForMs(200);
  tool.link.request(kModeTable, kTableReplyLength, kReadTable);
  loop.runForMs(200);
  // The tool's copies must equal the simulator's memory over 81 config bytes and 42 table bytes.
  for (int i = 0; i < 81; ++i) EXPECT_EQ(tool.linkState.ConfigCopyA[i], ecu.config[i]) << i;
  for (int i = 0; i < 42; ++i) EXPECT_EQ(tool.linkState.TableCopyA[i], ecu.table[i]) << i;
}

TEST_F(EcuLine, SendGapIgnoresTheStreamAroundTheCommand) {
  tool.link.request(kModeLive, kLiveReplyLength, kStartLive);
  loop.runForMs(300);
  const int before = liveCycles;
  port.clearTrace();
  const double start = loop.nowMs();
  double sentAt = 0;
  // The callback runs inside the window. sendInGap waits 20 ms for a gap and sets ReceivePaused
  // while the command goes out.
  loop.runForMs(100, [&] {
    EXPECT_TRUE(tool.link.sendInGap(kToGas));
    sentAt = loop.nowMs();
    EXPECT_EQ(tool.linkState.ReceivePaused, 1);
  });
  EXPECT_EQ(sentAt - start, 20);
  EXPECT_EQ(tool.linkState.ReceivePaused, 0);  // cleared 20 ms after the command
  EXPECT_EQ(toEcu(), (Bytes{0x16, 0x16, 0x01}));
  EXPECT_EQ(ecu.live.modeFlags & 0x20, 0);  // the ECU switched to gas
  loop.runForMs(500);
  EXPECT_GT(liveCycles, before);  // the stream goes on afterwards
}

TEST_F(EcuLine, ProgramReadBackFillsTheBarToFiftyAfterAllBytes) {
  int comparisons = 0;
  tool.link.readBackComplete = [&] { ++comparisons; };
  // With one send of kStartReadBack, 30 simulated seconds are enough for a single completion call
  // and a bar at 50.
  tool.link.startReadBack(nullptr);
  EXPECT_TRUE(tool.link.send(kStartReadBack));
  loop.runForMs(30'000);
  EXPECT_EQ(tool.forms.form2.ProgressBar1.value(), 50);
  EXPECT_EQ(comparisons, 1);
}

TEST_F(EcuLine, DeterministicByteTrace) {
  // Each run builds its own loop, port with a kept trace, ECU and tool, and answers every live
  // cycle with a keep-alive sent in the gap.
  auto runOnce = [](std::vector<platform::sim::LineByte>& out) {
    platform::sim::SimEventLoop loop;
    platform::sim::SimSerialPort port{loop, platform::sim::Trace::Kept};
    platform::sim::SimDialogs dialogs;
    ecusim::EcuSimulator ecu;
    Tool tool{{loop, port, dialogs, {}}};
    port.attach(1, ecu);
    port.setPortNumber(1);
    ASSERT_TRUE(port.open());
    tool.link.liveCycle = [&] { EXPECT_TRUE(tool.link.sendInGap(kKeepAlive)); };
    tool.link.request(kModeLive, kLiveReplyLength, kStartLive);
    loop.runForMs(2000);
    out = port.trace();
  };
  std::vector<platform::sim::LineByte> a, b;
  runOnce(a);
  runOnce(b);
  // The two traces must match byte for byte in both time and value, over more than 500 bytes.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 500u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].time, b[i].time);
    EXPECT_EQ(a[i].value, b[i].value);
  }
}
