#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

using ui_test::runEventsUntil;

struct Language {
  int index;
  const char* suffix;
};

// Named by its language, so that the test keeps one name from build to build.
void PrintTo(const Language& l, std::ostream* os) { *os << l.suffix; }

class SettingsPagesUi : public ::testing::TestWithParam<Language> {};

}  // namespace

// Each settings page opened from its menu button under the simulated ECU,
// in Turkish and in Russian (one test each, so that they can run side by
// side), kept as a picture for a reviewer.
TEST_P(SettingsPagesUi, EveryPageOpensFromItsButton) {
  const Language lang = GetParam();
  ui::ApplicationOptions options;
  options.simulate = true;
  options.files = ui_test::tempFiles((std::string("settings-") + lang.suffix).c_str());
  options.shippedFiles = ECUTOOL_DATA_DIR;
  ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
  std::ofstream(options.files.systemFilesDir / "status.lng") << lang.index << "\r\n";
  ui::Application app(options);
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  auto& w = app.mainWindow();
  Tool& tool = app.tool();
  form::Form1& f = tool.forms.form1;
  ui_test::Deadline deadline(300'000, "the settings pages did not all open within 300 s");

  QTimer::singleShot(0, w.findChild<QPushButton*>("Command12"), &QPushButton::click);
  runEventsUntil([&] { return tool.app.PortFound == 1 && f.Command13.visible(); }, 60'000);
  ASSERT_TRUE(f.Command13.visible()) << lang.suffix;
  runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000);

  const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
  QDir().mkpath(shots);
  auto shoot = [&](const char* page) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(shots + "/" + page + "_" + lang.suffix + ".png")) << page;
  };
  struct Page {
    const char* button;
    const char* name;
    std::function<void()> show;  // puts the page in a state worth seeing
  };
  const Page pages[] = {
      {"Command13", "switch_over_page", [&] { f.Option1[6].setChecked(true); }},
      {"Command14", "fuel_level_page", [&] { f.Option3[0].setChecked(true); }},
      {"Command8", "driving_comfort_page", [&] { f.Option5[1].setChecked(true); }},
      {"Command31", "vehicle_page", [] {}},
      {"Command15", "lambda_page",
       [&] {
         f.Option8[2].setChecked(true);
         ui_test::runEventsFor(1'500);  // the lambda trace runs a while for the picture
       }},
  };
  for (const Page& p : pages) {
    QTimer::singleShot(0, w.findChild<QPushButton*>(p.button), &QPushButton::click);
    runEventsUntil([&] { return f.Frame1.visible() && !tool.forms.form2.visible(); }, 60'000);
    ASSERT_TRUE(f.Frame1.visible()) << p.name << " " << lang.suffix;
    p.show();
    shoot(p.name);
    if (std::string(p.button) == "Command31") {
      f.Command69.click();
      QTimer::singleShot(0, w.findChild<QPushButton*>("Command30"), &QPushButton::click);
      // A short detection may be over before the first look.
      runEventsUntil([&] { return tool.linkState.DetectionActive == 1; }, 30'000);
      EXPECT_TRUE(runEventsUntil([&] { return tool.linkState.DetectionActive == 0; }, 60'000));
      EXPECT_TRUE(runEventsUntil([&] { return f.Text10[2].text() == "4"; }, 10'000))
          << f.Text10[2].text() << " " << lang.suffix;
      shoot("detection_frame");
      f.Command33.click();
    }
    if (std::string(p.button) == "Command15") f.Option8[0].setChecked(true);
    // The calibration file page is not part of this test: leave to the menu.
    tool.settings.SettingsChanged = 0;
    f.Command23.click();
    runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000);
    EXPECT_TRUE(f.Command13.visible()) << p.name << " " << lang.suffix;
  }
}

INSTANTIATE_TEST_SUITE_P(TurkishAndRussian, SettingsPagesUi,
                         ::testing::Values(Language{0, "turkish"}, Language{3, "russian"}));
