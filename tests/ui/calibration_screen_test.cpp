#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "common/task_codes.h"
#include "lang/messages.h"
#include "language_screens.h"
#include "ui/windows.h"

namespace {

// The calibration screen in the Qt window, driven on the virtual clock by the
// simulated car, in one of the shipped languages.
class CalibrationScreenPictures : public LanguageScreens {
 protected:
  CalibrationScreenPictures() {
    ecusim::EngineSettings car;
    car.seed = 7;
    ecu.engine.emplace(car);
    tool.forms.form1.Command9.setVisible(true);
  }
  void runUntil(const std::function<bool()>& done) {
    while (!done()) waitFrames(1);
  }
};

}  // namespace

TEST_P(CalibrationScreenPictures, MidPassAndAtTheEnd) {
  form::Form1& f = tool.forms.form1;
  ui::MainWindow window(f);
  window.show();
  click(f.Command9);
  ASSERT_TRUE(f.Frame11.visible());
  click(f.Command60);
  runUntil([&] {
    return tool.shared.TaskCode == task::kUnloadedPass && tool.calibrationState.PassCounter == 1 &&
           tool.calibrationState.pass.PhaseSampleCount >= 20;
  });
  auto* status = window.findChild<QLabel*>("Label3");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_FALSE(status->text().isEmpty());
  save(window, "calibration_mid_pass");

  runUntil([&] { return tool.shared.NextTaskCode == 2 && !f.Command61.enabled(); });
  ecu.engine->settings.loadSwitch = true;
  click(f.Command62);  // the parameters page over the results
  click(f.Command60);
  runUntil([&] { return !f.Command60.enabled() && !f.Command61.enabled(); });
  EXPECT_EQ(f.Label29.text(), "OK");
  save(window, "calibration_complete");
}

// A car whose cylinders will not stay on gas: the half fails with its message.
TEST_P(CalibrationScreenPictures, GasRefused) {
  form::Form1& f = tool.forms.form1;
  ui::MainWindow window(f);
  window.show();
  ecu.engine->settings.refusesGas = true;
  click(f.Command9);
  click(f.Command60);
  const std::string refused = tool.lang.message(msg::kGasRefused);
  runUntil([&] { return f.Label3.text() == refused; });
  EXPECT_FALSE(refused.empty());
  save(window, "calibration_gas_refused");
}

// Turkish, English, Russian.
INSTANTIATE_TEST_SUITE_P(Languages, CalibrationScreenPictures, ::testing::Values(0, 1, 3));
