#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ecusim/ecu_simulator.h"
#include "lang/messages.h"
#include "platform/qt/pty_device_line.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The simulated ECU behind a pseudo-terminal that the test can hang up and
// bring back, always reached through the same link (as a fitter's adapter
// reappears under its name).
class VanishingEcu {
 public:
  explicit VanishingEcu(fs::path link) : link_(std::move(link)) { plugIn(); }

  // The device's name goes with it, as a pulled USB adapter's does; left
  // behind, it could name a pseudo-terminal that another program opens next.
  void pullOut() {
    fs::remove(link_);
    line_.reset();  // closes the pseudo-terminal: the tool's side hangs up
    ecu_.reset();
  }

  bool plugIn() {
    ecu_ = std::make_unique<ecusim::EcuSimulator>();
    ecusim::EngineSettings engine;
    engine.startWarm = true;
    ecu_->engine.emplace(engine);
    line_ = std::make_unique<platform::qt::PtyDeviceLine>();
    if (!line_->open(*ecu_)) return false;
    const fs::path fresh = link_.string() + ".new";
    fs::remove(fresh);
    fs::create_symlink(line_->devicePath(), fresh);
    fs::rename(fresh, link_);
    return true;
  }

 private:
  fs::path link_;
  std::unique_ptr<ecusim::EcuSimulator> ecu_;
  std::unique_ptr<platform::qt::PtyDeviceLine> line_;
};

}  // namespace

TEST(DeviceGone, APulledAdapterCostsNoCpuAndTheStreamResumesWhenItIsBack) {
  ui::ApplicationOptions options;
  options.files = ui_test::tempFiles("gone");
  options.shippedFiles = ECUTOOL_DATA_DIR;
  const fs::path link = options.files.scratchDir.parent_path() / "adapter";
  fs::create_directories(link.parent_path());
  VanishingEcu ecu(link);
  options.portMap = {link.string()};
  ui::Application app(options);
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  Tool& tool = app.tool();
  auto& w = app.mainWindow();

  ui_test::Deadline deadline(240'000, "the pulled adapter test did not finish within 240 s");
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command3"), &QPushButton::click);
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.app.PortFound == 1; }, 60'000));
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000));
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command16"), &QPushButton::click);
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.forms.form1.Frame12.visible(); }, 60'000));
  tool.forms.form1.Text6[0].dblClick();
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.live.GraphX > 20; }, 60'000));
  const std::string connected = tool.linkState.PortStatusText;

  ecu.pullOut();
  // Frames the tool had already received keep the link shown as connected
  // until the watchdog's 2 s have passed after the last of them; a busy
  // machine may take a while longer to get there.
  const auto shown = [&] { return tool.forms.form1.Text1[0].text(); };
  const auto lostShown = [&] {
    return shown() == tool.lang.message(msg::kLinkLostCheck);
  };
  ASSERT_TRUE(ui_test::runEventsUntil(lostShown, 60'000)) << shown();
  // From then on, while the adapter is out: the link is never shown as
  // connected again, and the closed port costs no CPU.
  const double cpuBefore = processCpuSeconds();
  EXPECT_FALSE(ui_test::runEventsUntil([&] { return shown() == connected; }, 3'000));
  const double cpuShare = (processCpuSeconds() - cpuBefore) / 3.0;
  std::printf("CPU while the adapter is gone: %.1f %% of one core\n", cpuShare * 100);
  EXPECT_LT(cpuShare, 0.05);
  EXPECT_TRUE(lostShown()) << shown();

  ASSERT_TRUE(ecu.plugIn());
  const int graphX = tool.live.GraphX;
  EXPECT_TRUE(ui_test::runEventsUntil(
      [&] { return tool.live.GraphX > graphX + 10 || tool.live.GraphX < graphX; }, 60'000));
  EXPECT_TRUE(ui_test::runEventsUntil([&] { return shown() == connected; }, 10'000)) << shown();
  EXPECT_EQ(tool.linkState.CommMode, 3);
}
