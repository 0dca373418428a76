/*
 * Tests the simulated serial port on its own. It checks which port numbers open and the error text
 * when one does not, byte timing at 9600 baud, delivery only between the open port and the device
 * attached at that number, and whether a trace is kept. The port and devices run on a
 * SimEventLoop, so bytes move only as a test advances the loop's time. LineFixture keeps a trace
 * and counts receive events.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "support/script_device.h"

using namespace platform::sim;
using platform::kByteTime;

namespace {

struct LineFixture : ::testing::Test {
  SimEventLoop loop;
  SimSerialPort port{loop, platform::sim::Trace::Kept};
  ScriptDevice device;
  int events = 0;
  LineFixture() {
    // Counts every receive event the port raises, which the timing test shows to be one per
    // arriving byte.
    port.setReceiveHandler([this] { ++events; });
  }
};

}  // namespace

TEST_F(LineFixture, OpeningFollowsWhatIsOnThePort) {
  port.setPresence(2, PortPresence::Busy);
  port.attach(5, device);
  struct Case {
    int port;
    bool opens;
    const char* error;
  };
  for (const Case& c :
       {Case{1, false, "COM1 does not exist"},
        Case{2, false, "COM2: in use by another program. Close that program, then search again."},
        Case{5, true, ""}}) {
    port.setPortNumber(c.port);
    EXPECT_EQ(port.open(), c.opens) << c.port;
    if (!c.opens) {
      EXPECT_EQ(port.lastError(), c.error);
    }
  }
  EXPECT_TRUE(port.isOpen());
}

TEST_F(LineFixture, BytesCrossTheLineAtNineThousandSixHundredBaud) {
  port.attach(3, device);
  port.setPortNumber(3);
  ASSERT_TRUE(port.open());
  for (std::uint8_t b : {0xAA, 0x37, 0x02}) port.write(b);
  loop.runForMs(10);
  ASSERT_EQ(device.received, (std::vector<std::uint8_t>{0xAA, 0x37, 0x02}));
  const auto& trace = port.trace();
  // Each byte is stamped when it has fully crossed: the first at one byte time, the third at
  // three.
  EXPECT_EQ(trace[0].time, kByteTime);
  EXPECT_EQ(trace[2].time, 3 * kByteTime);
  // At 9600 baud a byte of ten bits takes 10 / 9600 s, about 1.0417 ms.
  EXPECT_NEAR(static_cast<double>(kByteTime) / platform::kMillisecond, 1.0417, 0.0001);

  const auto start = loop.now();
  device.send(liveReply());
  loop.runForMs(100);
  EXPECT_EQ(port.inBufferCount(), 48);
  EXPECT_EQ(events, 48);  // one receive event per arriving byte
  // A 48-byte reply is fully in 48 byte times after it was sent.
  EXPECT_EQ(port.trace().back().time, start + 48 * kByteTime);
}

TEST_F(LineFixture, NothingReachesAClosedPortOrAnotherPort) {
  ScriptDevice other;
  port.attach(3, device);
  port.attach(4, other);
  // While the port is closed, the device's bytes are dropped rather than buffered for later.
  device.send({1, 2, 3});
  loop.runForMs(10);
  EXPECT_EQ(port.inBufferCount(), 0);
  port.setPortNumber(4);
  ASSERT_TRUE(port.open());
  device.send({1, 2, 3});
  port.write(0x55);
  loop.runForMs(10);
  // With port 4 open, the device on port 3 still delivers nothing, and the written byte reaches
  // only the device on port 4.
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_TRUE(device.received.empty());
  EXPECT_EQ(other.received, (std::vector<std::uint8_t>{0x55}));
}

TEST(SimLineTrace, APortThatWasNotAskedKeepsNoTraceButCarriesEveryByte) {
  SimEventLoop loop;
  // Without Trace::Kept the trace stays empty, yet all 1000 bytes out and the 48-byte reply in
  // still arrive.
  SimSerialPort port{loop};
  ScriptDevice device;
  port.attach(1, device);
  port.setPortNumber(1);
  ASSERT_TRUE(port.open());
  for (int i = 0; i < 1000; ++i) port.write(static_cast<std::uint8_t>(i));
  device.send(liveReply());
  // 2000 ms covers 1000 bytes at about 1.04 ms each.
  loop.runForMs(2000);
  EXPECT_EQ(device.received.size(), 1000u);
  EXPECT_EQ(port.inBufferCount(), 48);
  EXPECT_TRUE(port.trace().empty());
}
