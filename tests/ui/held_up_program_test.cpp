#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/timer.h"
#include "platform/qt/pty_device_line.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_serial_port.h"
#include "support/script_device.h"
#include "ui_support.h"

// A busy PC may hold the program up past a reply's window. A reply that
// arrived in time is then handled before the timer that ran out meanwhile,
// so the tool never reports a missing reply that is waiting at the port; a
// timer whose countdown the reply started afresh does not tick at all.
TEST(HeldUpProgram, AReplyThatArrivedInTimeIsHandledBeforeTheTimerThatRanOut) {
  platform::qt::QtEventLoop loop;
  ScriptDevice device;
  platform::qt::PtyDeviceLine line;
  ASSERT_TRUE(line.open(device)) << line.errorText();
  platform::qt::QtSerialPort port(loop, {line.devicePath()});
  ASSERT_TRUE(port.open()) << port.lastError();
  ui_test::Deadline deadline(120'000, "the held-up program did not see its reply within 120 s");

  std::vector<std::string> seen;
  platform::Timer window(loop, "window", 200);
  window.setOneShotHandler([&] { seen.push_back("window ran out"); });
  platform::Timer watchdog(loop, "watchdog", 200);
  watchdog.onTick = [&] { seen.push_back("watchdog ticked"); };
  port.setReceiveHandler([&] {
    std::uint8_t b = 0;
    while (port.read(b)) {
    }
    seen.push_back("reply");
    watchdog.restart();
  });

  const std::vector<std::uint8_t> reply = liveReply();
  device.send(reply);  // on the line within 50 ms
  window.setEnabled(true);
  watchdog.setEnabled(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // held up past both
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return seen.size() >= 2; }, 60'000));
  EXPECT_EQ(seen[0], "reply");
  EXPECT_EQ(seen[1], "window ran out");
}
