#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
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

// However late the machine runs the line, no byte reaches the tool before its
// line time has passed since the frame was handed over, and the frame arrives
// whole and in order.
TEST(PtyPacing, NoByteArrivesBeforeItsLineTimeAndTheFrameArrivesWhole) {
  ScriptDevice device;
  platform::qt::PtyDeviceLine line;
  ASSERT_TRUE(line.open(device)) << line.errorText();
  const int tool = ::open(line.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(tool, 0);
  ui_test::Deadline deadline(120'000, "the paced frames did not arrive within 120 s");

  const std::vector<std::uint8_t> frame = liveReply();
  const double byteTimeMs = platform::kByteTime / 1e6;
  std::vector<std::uint8_t> got;
  for (int round = 0; round < 3; ++round) {
    got.clear();
    QElapsedTimer clock;
    clock.start();
    device.send(frame);
    double earliest = 0;  // the least time after which what was read could have arrived
    const bool whole = ui_test::runEventsUntil(
        [&] {
          const std::size_t count = readAll(tool, got);
          const double elapsedMs = clock.nsecsElapsed() / 1e6;
          if (count > 0 && count * byteTimeMs > elapsedMs)
            earliest = std::max(earliest, count * byteTimeMs - elapsedMs);
          return count >= frame.size();
        },
        30'000);
    ASSERT_TRUE(whole) << got.size() << " of " << frame.size() << " bytes";
    EXPECT_EQ(earliest, 0) << "bytes arrived " << earliest << " ms before their line time";
    EXPECT_EQ(got, frame);
  }
  ::close(tool);
}
