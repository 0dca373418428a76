#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ecusim/ecu_simulator.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "platform/sim/sim_wall_clock.h"
#include "root/tool.h"

using Bytes = std::vector<std::uint8_t>;

// The tool on the simulated platform, with an ECU simulator that a test can
// put on any port.
class SimFixture : public ::testing::Test {
 protected:
  ~SimFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(files.systemFilesDir.parent_path(), ec);
  }

  SimFixture() = default;
  // With `shipped` as the folder of the support files shipped with the program.
  explicit SimFixture(std::filesystem::path shipped) : files(makeTestFiles(std::move(shipped))) {}

  // Fresh, empty folders for each test.
  static platform::FileLocations makeTestFiles(std::filesystem::path shipped = {}) {
    static int serial = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("ecutool-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    platform::FileLocations f{dir / "system", dir / "user", dir / "scratch", std::move(shipped)};
    for (const auto& p : {f.systemFilesDir, f.userFilesDir, f.scratchDir})
      std::filesystem::create_directories(p);
    return f;
  }

  // Puts the ECU on `port` and opens that port, as discovery leaves it.
  void openEcuPort(int n) {
    port.attach(n, ecu);
    port.setPortNumber(n);
    ASSERT_TRUE(port.open());
  }

  Bytes toEcu() const { return port.sentBytes(platform::sim::Direction::ToDevice); }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop, platform::sim::Trace::Kept};
  platform::sim::SimDialogs dialogs;
  platform::FileLocations files = makeTestFiles();
  ecusim::EcuSimulator ecu;
  // The date the virtual clock starts from.
  static constexpr std::chrono::sys_days kStartDay{std::chrono::year{2026} / 12 / 1};
  Tool tool{{loop, port, dialogs, files, platform::sim::simWallClock(loop, kStartDay)}};
};
