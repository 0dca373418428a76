#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <vector>

#include "platform/qt/pty_device_line.h"
#include "support/script_device.h"
#include "ui_support.h"

namespace {

// Reads what has arrived on the tool's side of the pseudo-terminal.
std::size_t readAll(int fd, std::vector<std::uint8_t>& into) {
  std::uint8_t buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    into.insert(into.end(), buffer, buffer + n);
  return into.size();
}

}  // namespace

TEST(PtyPacing, AFrameArrivesWholeOnceItsLineTimeHasPassed) {
  ScriptDevice device;
  platform::qt::PtyDeviceLine line;
  ASSERT_TRUE(line.open(device)) << line.errorText();
  const int tool = ::open(line.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(tool, 0);
  ui_test::Deadline deadline(10'000, "the paced frame did not arrive within 10 s");

  const std::vector<std::uint8_t> frame = liveReply();
  const double lineTimeMs = frame.size() * platform::kByteTime / 1e6;  // 50 ms
  std::vector<std::uint8_t> got;
  for (int round = 0; round < 3; ++round) {
    got.clear();
    QElapsedTimer clock;
    clock.start();
    device.send(frame);
    // Not one byte before the frame's line time, then all of it together.
    ui_test::runEventsFor(static_cast<int>(lineTimeMs) - 10);
    EXPECT_EQ(readAll(tool, got), 0u) << "after " << clock.elapsed() << " ms";
    ASSERT_TRUE(ui_test::runEventsUntil([&] { return readAll(tool, got) > 0; }, 2'000));
    EXPECT_GE(clock.nsecsElapsed() / 1e6, lineTimeMs);
    ui_test::runEventsFor(5);
    readAll(tool, got);
    EXPECT_EQ(got, frame);
  }
  ::close(tool);
}
