#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/task_codes.h"
#include "platform/core/file_locations.h"
#include "support/sim_fixture.h"
#include "ui/windows.h"

namespace {

// The calibration screen in the Qt window, driven on the virtual clock by the
// simulated car, in one of the shipped languages.
class CalibrationScreenPictures : public SimFixture, public ::testing::WithParamInterface<int> {
 protected:
  CalibrationScreenPictures() : SimFixture(ECUTOOL_DATA_DIR) {
    platform::prepareFileLocations(files, ECUTOOL_DATA_DIR);
    std::ofstream(files.systemFilesDir / "status.lng") << GetParam() << "\r\n";
    tool.load();
    openEcuPort(1);
    ecusim::EngineSettings car;
    car.seed = 7;
    ecu.engine.emplace(car);
    tool.link.calibrationCycle = [this] {
      tool.calibrationCycle.calcul();
      ++frames;
    };
    tool.forms.form1.Command9.setVisible(true);
  }
  void runUntil(const std::function<bool()>& done) {
    while (!done()) {
      const int until = frames + 1;
      loop.run([&] { loop.waitWhile([&] { return frames < until; }); });
    }
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  void save(ui::MainWindow& window, const std::string& name) {
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + "/" + QString::fromStdString(name)));
  }
  int frames = 0;
};

}  // namespace

TEST_P(CalibrationScreenPictures, MidPassAndAtTheEnd) {
  form::Form1& f = tool.forms.form1;
  ui::MainWindow window(f);
  window.show();
  click(f.Command9);
  ASSERT_TRUE(f.Frame11.visible());
  click(f.Command60);
  const std::string language = std::to_string(GetParam());
  runUntil([&] {
    return tool.shared.TaskCode == task::kUnloadedPass && tool.calibrationState.PassCounter == 1 &&
           tool.calibrationState.pass.PhaseSampleCount >= 20;
  });
  auto* status = window.findChild<QLabel*>("Label3");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_FALSE(status->text().isEmpty());
  save(window, "calibration_mid_pass_" + language + ".png");

  runUntil([&] { return tool.shared.NextTaskCode == 2 && !f.Command61.enabled(); });
  ecu.engine->settings.loadSwitch = true;
  click(f.Command62);  // the parameters page over the results
  click(f.Command60);
  runUntil([&] { return !f.Command60.enabled() && !f.Command61.enabled(); });
  EXPECT_EQ(f.Label29.text(), "OK");
  save(window, "calibration_complete_" + language + ".png");
}

// Turkish, English, Russian.
INSTANTIATE_TEST_SUITE_P(Languages, CalibrationScreenPictures, ::testing::Values(0, 1, 3));
