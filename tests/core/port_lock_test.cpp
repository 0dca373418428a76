/*
 * Writes lock files into a scratch folder and asks portLockHolder who holds each device, searching
 * an empty folder first and then the scratch folder. A lock naming this test's own process must
 * yield a text beginning "process <pid> (", which portInUseText turns into an in-use message. This
 * holds for Qt-style lines, the space-padded UUCP form and a device under a subfolder. A pid that
 * is not running, text that is not a number, or no lock at all yields an empty string.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/port_lock.h"
#include "platform/core/serial_port.h"

namespace {

namespace fs = std::filesystem;

// Lock files as serial programs write them: Qt's (number, program, host on
// lines), the padded UUCP form, and locks that name nobody running.
TEST(PortLock, TheLockNamesTheProcessThatHoldsTheDevice) {
  // The folder is emptied first so that a lock left by an earlier run cannot answer a case.
  const fs::path dir = fs::temp_directory_path() / "ecutool-port-lock-test";
  fs::remove_all(dir);
  fs::create_directories(dir / "empty");
  const std::string self = std::to_string(::getpid());
  struct Case {
    const char* what;
    std::string device;
    std::string lockName;
    std::string contents;
    bool named;
  };
  // The UUCP contents pad the pid to ten columns, so a pid of 4242 gets six spaces before it.
  // /dev/pts/7 is looked up as LCK..pts_7, with the slash of the subfolder turned into an
  // underscore.
  const Case cases[] = {
      {"Qt's lock", "/dev/ttyUSB0", "LCK..ttyUSB0", self + "\ncore_tests\nhost\n", true},
      {"UUCP lock", "/dev/ttyS1", "LCK..ttyS1", std::string(10 - self.size(), ' ') + self + "\n",
       true},
      {"a device in a folder", "/dev/pts/7", "LCK..pts_7", self + "\n", true},
      {"a process that has ended", "/dev/ttyUSB1", "LCK..ttyUSB1", "999999999\n", false},
      {"not a number", "/dev/ttyUSB2", "LCK..ttyUSB2", "abc\n", false},
      {"no lock", "/dev/ttyUSB3", "", "", false},
  };
  for (const Case& c : cases) {
    if (!c.lockName.empty()) std::ofstream(dir / c.lockName, std::ios::binary) << c.contents;
    const std::string holder = platform::portLockHolder(c.device, {dir / "empty", dir});
    if (!c.named) {
      EXPECT_EQ(holder, "") << c.what;
      continue;
    }
    EXPECT_TRUE(holder.starts_with("process " + self + " (")) << c.what << ": " << holder;
    EXPECT_NE(platform::portInUseText(c.device, holder).find("in use by another program (process"),
              std::string::npos)
        << c.what;
  }
  fs::remove_all(dir);
}

}  // namespace
