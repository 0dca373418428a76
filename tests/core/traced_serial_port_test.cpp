/*
 * Checks that the tracing port wrapper writes a timed text log of opening, of each group of bytes
 * sent, of each group of bytes read and of closing, while reporting the inner simulated line's
 * open results unchanged. Members are built in declaration order, so the loop, line and trace
 * stream exist before the wrapper, whose clock lambda gives it virtual milliseconds. The receive
 * handler reads only once a whole live reply is buffered, which is why each RX line holds exactly
 * one reply.
 */
#include "platform/core/traced_serial_port.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ecusim/ecu_simulator.h"
#include "link/frames.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"

namespace {

using platform::sim::Direction;

// Splits on '\n' with getline, so a last line without a newline is still kept and an empty text
// gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes each byte as a space and two upper-case hex digits, the form the trace uses, so {0xAA,
// 0x37} gives " AA 37"; the 4-char buffer holds space, two digits and the terminator.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char hex[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, " %02X", b);
    text += hex;
  }
  return text;
}

// The trace wraps the simulated line with the ECU simulator behind it, on
// the virtual clock.
struct TracedLine : ::testing::Test {
  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort line{loop, platform::sim::Trace::Kept};
  ecusim::EcuSimulator ecu;
  std::ostringstream trace;
  platform::TracedSerialPort port{loop, line, trace,
                                  [this] { return loop.now() / platform::kMillisecond; }};
  std::vector<std::uint8_t> taken;

  void SetUp() override {
    line.attach(2, ecu);
    // Takes whole live replies only, as the link does.
    port.setReceiveHandler([this] {
      std::uint8_t b = 0;
      // Returning early leaves short input buffered, so the next call sees it together with what
      // arrived since.
      if (port.inBufferCount() < frames::kLiveReplyLength) return;
      while (port.read(b)) taken.push_back(b);
    });
  }
};

TEST_F(TracedLine, LogsOpeningEachFrameSentAndEachReplyTakenWithTheirTimes) {
  port.setPortNumber(2);
  ASSERT_TRUE(port.open());
  EXPECT_EQ(port.portNumber(), 2);
  loop.run([&] {
    for (std::uint8_t b : frames::kStartLive) port.write(b);
  });
  // 400 virtual ms gives the ECU time to send several live replies.
  loop.runForMs(400);
  port.close();

  const std::vector<std::string> lines = linesOf(trace.str());
  ASSERT_GE(lines.size(), 4u) << trace.str();
  EXPECT_EQ(lines.front(), "        0.000 -- open COM2");
  EXPECT_EQ(lines[1], "        0.000 TX AA 37 02");
  // Each line starts with a 13-character time field, so what follows it is the event text.
  EXPECT_EQ(lines.back().substr(13), " -- close");
  // Every byte the tool took is in the trace, one reply a line, in order.
  ASSERT_FALSE(taken.empty());
  std::string received;
  // Skips the open and TX lines and stops before the last one, the close.
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    ASSERT_EQ(lines[i].substr(13, 3), " RX") << lines[i];
    // The tag " RX" fills characters 13 to 15 and each byte takes 3 characters from 16 on, so this
    // counts the bytes on the line.
    EXPECT_EQ((lines[i].size() - 16) / 3, static_cast<std::size_t>(frames::kLiveReplyLength));
    received += lines[i].substr(16);
  }
  EXPECT_EQ(received, hexOf(taken));
  // Only the start command reached the device; the reads added nothing outgoing.
  EXPECT_EQ(hexOf(line.sentBytes(Direction::ToDevice)), " AA 37 02");
}

TEST_F(TracedLine, AFailedOpenIsLoggedWithTheInnerPortsReason) {
  line.setPresence(5, platform::sim::PortPresence::Busy);
  port.setPortNumber(5);
  EXPECT_FALSE(port.open());
  EXPECT_EQ(port.lastOpenFailure(), line.lastOpenFailure());
  EXPECT_EQ(port.lastError(), line.lastError());
  EXPECT_NE(trace.str().find("-- open COM5 failed: " + line.lastError()), std::string::npos);
}

}  // namespace
