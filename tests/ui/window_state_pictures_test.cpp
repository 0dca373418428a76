#include <gtest/gtest.h>

#include "lang/messages.h"
#include "language_screens.h"
#include "ui/windows.h"

namespace {

// What the window says of its state, in Turkish and Russian: a recording
// running, a lost link, changes not written, faults the ECU kept, and the
// restore page.
class WindowStatePictures : public LanguageScreens {
 protected:
  WindowStatePictures() {
    ecusim::EngineSettings car;
    car.seed = 5;
    car.startWarm = true;
    ecu.engine.emplace(car);
    tool.linkState.PortStatusText = "ECU (COM1)";
    for (form::CommandButton* b : {&f.Command16, &f.Command71, &f.Command13}) b->setVisible(true);
  }
  form::Form1& f = tool.forms.form1;
};

}  // namespace

TEST_P(WindowStatePictures, RecordingMarkAndLostLink) {
  ui::MainWindow window(f);
  window.show();
  click(f.Command16);
  loop.runForMs(1500);
  ASSERT_TRUE(f.Frame12.visible());
  dialogs.fileAnswers.push_back((files.userFilesDir / "drive.dta").string());
  click(f.Command67);
  loop.runForMs(3000);
  ASSERT_TRUE(f.LabelRecording.visible());
  save(window, "recording_mark");
  ecu.pullCable(6000 * platform::kMillisecond);
  loop.runForMs(2600);
  EXPECT_EQ(f.Text1[0].text(), tool.lang.message(msg::kLinkLostCheck));
  EXPECT_FALSE(f.Command54.enabled());
  save(window, "link_lost_hint");
}

TEST_P(WindowStatePictures, ChangesNotWrittenOnTheFilePage) {
  ui::MainWindow window(f);
  window.show();
  click(f.Command13);
  ASSERT_TRUE(f.Frame1.visible());
  loop.run([&] { f.Option1[7].setChecked(true); });
  click(f.Command36[0]);
  click(f.Command23);
  ASSERT_TRUE(f.Frame2.visible());
  EXPECT_TRUE(f.LabelNotWritten.visible());
  save(window, "changed_not_written");
}

TEST_P(WindowStatePictures, FaultsTheEcuKept) {
  for (int i = 0; i < 3; ++i) ecu.table[7] |= 1u << i;
  ui::MainWindow window(f);
  ui::FaultWindow faults(tool.form5, &window);
  window.show();
  click(f.Command71);
  ASSERT_TRUE(tool.form5.visible());
  // This ECU keeps its faults whatever it is told.
  tool.link.liveCycle = [this] {
    tool.liveCycle.calcul();
    loop.scheduleIn(10 * platform::kMillisecond, [this] { ecu.table[7] = 7; });
  };
  click(tool.form5.Command1);
  loop.runForMs(4000);
  ASSERT_EQ(tool.form5.List1.items().size(), 4u);
  faults.show();
  save(faults, "faults_still_stored");
}
TEST_P(WindowStatePictures, RestorePageWithItsSourcesAndDifferences) {
  ui::MainWindow window(f);
  window.show();
  click(f.Command13);
  loop.run([&] { f.Option1[7].setChecked(true); });
  click(f.Command36[0]);
  loop.run([&] { EXPECT_EQ(tool.transfers.ecuyaz(restore::Reason::Save), TransferOutcome::Done); });
  click(f.Command23);
  tool.restorePage.showCaptions();
  click(f.CommandRestorePoints);
  ASSERT_TRUE(f.FrameRestore.visible());
  loop.run([&] { f.ComboCompareA.setListIndex(2); });
  loop.run([&] { f.ComboCompareB.setListIndex(0); });
  click(f.CommandCompare);
  EXPECT_FALSE(f.ListDifferences.items().empty());
  save(window, "restore_page");
}

// Every value with its unit, a graph's title with its scale's unit.
TEST_P(WindowStatePictures, LiveValuesWithTheirUnits) {
  ui::MainWindow window(f);
  window.show();
  click(f.Command16);
  loop.runForMs(1500);
  ASSERT_TRUE(f.Frame12.visible());
  for (int box : {0, 3, 10}) loop.run([&] { f.Text6[box].dblClick(); });
  loop.runForMs(2000);
  EXPECT_EQ(f.DataUnit[3].text(), tool.lang.message(msg::kUnitMbar));
  save(window, "live_units");
}

// The flow test hides every choice of a four-output ECU: what runs and for how long.
TEST_P(WindowStatePictures, FlowTestStatus) {
  ui::MainWindow window(f);
  window.show();
  f.Command65.setVisible(true);
  click(f.Command65);
  loop.runForMs(4000);
  ASSERT_TRUE(f.LabelFlowTest.visible());
  save(window, "flow_test");
  click(f.Command46);
}

// The manual page's parameters below the results: the deviation stays in sight.
TEST_P(WindowStatePictures, ManualCalibrationWithItsParameters) {
  ui::MainWindow window(f);
  window.show();
  f.Command10.setVisible(true);
  click(f.Command10);
  loop.runForMs(3000);
  ASSERT_TRUE(f.Frame11.visible());
  click(f.Command62);
  loop.runForMs(500);
  save(window, "manual_parameters");
}

// The nozzle in millimetres, the preheating's peak and voltage with units.
TEST_P(WindowStatePictures, VehicleAndComfortPages) {
  ui::MainWindow window(f);
  window.show();
  for (form::CommandButton* b : {&f.Command31, &f.Command8}) b->setVisible(true);
  click(f.Command31);
  ASSERT_TRUE(f.Frame32.visible());
  save(window, "vehicle_nozzle");
  click(f.Command23);
  click(f.Command8);
  save(window, "comfort_units");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowStatePictures, ::testing::Values(0, 3));
