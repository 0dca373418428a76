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

  void pullOut() {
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

  ui_test::Deadline deadline(150'000, "the pulled adapter test did not finish within 150 s");
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command3"), &QPushButton::click);
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.app.PortFound == 1; }, 30'000));
  ui_test::runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 5'000);
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command16"), &QPushButton::click);
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.forms.form1.Frame12.visible(); }, 30'000));
  tool.forms.form1.Text6[0].dblClick();
  ASSERT_TRUE(ui_test::runEventsUntil([&] { return tool.live.GraphX > 20; }, 20'000));
  const std::string connected = tool.linkState.PortStatusText;

  ecu.pullOut();
  const double cpuBefore = processCpuSeconds();
  ui_test::runEventsFor(3'000);
  const double cpuShare = (processCpuSeconds() - cpuBefore) / 3.0;
  std::printf("CPU while the adapter is gone: %.1f %% of one core\n", cpuShare * 100);
  EXPECT_LT(cpuShare, 0.05);
  const std::string lost = tool.forms.form1.Text1[0].text();
  EXPECT_EQ(lost, tool.lang.message(msg::kLinkLostCheck));

  ASSERT_TRUE(ecu.plugIn());
  const int graphX = tool.live.GraphX;
  EXPECT_TRUE(ui_test::runEventsUntil(
      [&] { return tool.live.GraphX > graphX + 10 || tool.live.GraphX < graphX; }, 20'000));
  EXPECT_EQ(tool.forms.form1.Text1[0].text(), connected);
  EXPECT_EQ(tool.linkState.CommMode, 3);
}
