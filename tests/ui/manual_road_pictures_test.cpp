#include <gtest/gtest.h>

#include "calibration/data_table.h"
#include "ecusim/cars.h"
#include "ecusim/road_cycle.h"
#include "lang/messages.h"
#include "language_screens.h"
#include "ui/windows.h"

namespace {

// The manual and road calibration pages in the Qt window, driven on the
// virtual clock by the simulated car, in one of the shipped languages.
class ManualAndRoadPictures : public LanguageScreens {
 protected:
  ManualAndRoadPictures() {
    f.Command10.setVisible(true);
    f.Command11.setVisible(true);
  }
  void startCar(bool drive) {
    ecusim::EngineSettings car;
    car.seed = 11;
    car.drive = drive;
    car.load = drive ? 0 : 0.4;
    ecu.engine.emplace(car);
  }
  // The road page opened, one road cycle recorded on petrol and one on gas.
  void recordBothMaps() {
    click(f.Command11);
    ASSERT_TRUE(f.Frame13.visible());
    const int cycleMs = static_cast<int>(ecusim::kRoadCycleSeconds * 1000);
    click(f.Command35);
    loop.runForMs(cycleMs);
    click(f.Command35);
    click(f.Command51);  // to gas, recorded once the trim has settled
    loop.runForMs(5000);
    click(f.Command35);
    loop.runForMs(cycleMs);
    click(f.Command35);
  }
  form::Form1& f = tool.forms.form1;
};

}  // namespace

TEST_P(ManualAndRoadPictures, ManualPageOnGasWithVerdicts) {
  startCar(false);
  ui::MainWindow window(f);
  window.show();
  click(f.Command10);
  waitFrames(30);  // the opening's four value frames, then the 20-frame window
  ASSERT_TRUE(f.Command63.enabled());
  click(f.Command63);  // to gas
  waitFrames(25);
  EXPECT_FALSE(f.Text21[8].text().empty()) << "a verdict is shown";
  save(window, "manual_calibration");
}

TEST_P(ManualAndRoadPictures, RoadPageAfterADriveAndOffsetSteps) {
  startCar(true);
  ui::MainWindow window(f);
  window.show();
  click(f.Command11);
  ASSERT_TRUE(f.Frame13.visible());
  click(f.Command35);
  loop.runForMs(static_cast<int>(ecusim::kRoadCycleSeconds * 1000));
  click(f.Command51);  // to gas
  loop.runForMs(static_cast<int>(ecusim::kRoadCycleSeconds * 1000));
  // The shipped setting is rich for this car: a few offset steps leaner.
  for (int step = 0; step < 14; ++step) click(f.Command47[0]);
  loop.runForMs(3100);
  EXPECT_TRUE(f.Command66.enabled());
  save(window, "road_calibration");
}

TEST_P(ManualAndRoadPictures, RoadPageFitFromTheMapsBeforeAndAfter) {
  startCar(true);
  ecusim::applyCar(ecu.engine->settings, *ecusim::carNamed("estate"));
  ui::MainWindow window(f);
  window.show();
  recordBothMaps();
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  click(f.CommandRoadFit);
  EXPECT_FALSE(f.LabelRoadFit.text().empty());
  EXPECT_FALSE(f.PictureRoadBands.drawing().empty());
  save(window, "road_fit_before");
  click(f.CommandRoadFit);  // confirmed
  loop.runForMs(3100);
  EXPECT_TRUE(f.Command66.enabled());
  save(window, "road_fit_after");
}

// The van recorded with 1.20 / -0.50 ms: its trim is at its limit on gas, so
// the page says how many bands were left out and why.
TEST_P(ManualAndRoadPictures, RoadPageFitWithBandsBeyondTheTrim) {
  startCar(true);
  ecusim::applyCar(ecu.engine->settings, *ecusim::carNamed("van"));
  ecu.table[data_table::GasGain] = data_table::gainWord(1.2);
  ecu.table[data_table::GasOffset] = data_table::signedWord(-0.5, 2000);
  ui::MainWindow window(f);
  window.show();
  recordBothMaps();
  click(f.CommandRoadFit);
  EXPECT_TRUE(f.LabelRoadFit.text().empty()) << "no fit from the bands left";
  // The trim comes first: driving more does not bring those bands back.
  const std::string note = f.LabelRoadFitNote.text();
  EXPECT_TRUE(note.starts_with(tool.lang.message(msg::kRoadFitBeyondTrim))) << note;
  EXPECT_LT(note.find(tool.lang.message(msg::kRoadFitTrimWhy)),
            note.find(tool.lang.message(msg::kRoadFitDriveMore)))
      << note;
  save(window, "road_fit_beyond_trim");
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualAndRoadPictures, ::testing::Values(0, 3));
