/*
 * Records a drive against the simulated ECU on the virtual clock in languages 0 and 3. Recording
 * starts on the data page, switches to gas after 20 s and back to petrol after 30 s, then runs 10
 * s more. The viewer then opens the file while the recording still runs. The test checks two
 * petrol spans, zooms with the wheel over the end of the first span, places the cursor just after
 * it and expects the values to read on gas. Pictures are saved of the data page, the whole
 * recording and the zoomed switch-over.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "ecusim/ecu_simulator.h"
#include "lang/messages.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"
#include "ui/windows.h"
#include "ui_support.h"

namespace {

// A drive recorded on the data page against the simulated ECU on the virtual
// clock, with a switch to gas and back, then opened in the viewer with its Qt
// window; pictures for a reviewer in the language of `languageIndex`.
class ViewerScreens : public ::testing::TestWithParam<int> {
 protected:
  // The members are already built when this body runs, files first among them, so the folders
  // prepared here are the test's fresh temporary ones.
  ViewerScreens() {
    const auto error = platform::prepareFileLocations(files, ECUTOOL_DATA_DIR);
    EXPECT_TRUE(error.empty()) << error;
    // The language index is written before tool.load() so that loading picks it up.
    std::ofstream(files.systemFilesDir / "status.lng") << GetParam() << "\r\n";
    ecusim::EngineSettings road;
    road.drive = true;
    ecu.engine.emplace(road);
    port.attach(1, ecu);
    port.setPortNumber(1);
    EXPECT_TRUE(port.open());
    tool.load();
    tool.app.PortFound = 1;
    QDir().mkpath(shots);
    main.show();
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
    QCoreApplication::processEvents();
  }
  QWidget* widget(const char* name) { return main.findChild<QWidget*>(name); }
  bool save(const QString& name) {
    QCoreApplication::processEvents();
    return main.grab().save(shots + "/" + name);
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  // Named by the parameter so that the Turkish and Russian runs use separate folders.
  platform::FileLocations files =
      ui_test::tempFiles(("viewer-" + std::to_string(GetParam())).c_str());
  ecusim::EcuSimulator ecu;
  // Needs loop, port, dialogs and files, so it must stay declared after them.
  Tool tool{{loop, port, dialogs, files}};
  ui::MainWindow main{tool.forms.form1};
  ui::PromptWindow prompt{tool.forms.form2, &main};
  form::Form1& f = tool.forms.form1;
  const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
};

}  // namespace

TEST_P(ViewerScreens, ARecordedDriveWithAFuelSwitchZoomedToTheSwitchOver) {
  // Index 3 is named russian; any other index is named turkish.
  const char* language = GetParam() == 3 ? "russian" : "turkish";
  click(f.Command3);
  loop.runForMs(500);
  click(f.Command16);
  loop.runForMs(3000);
  ASSERT_TRUE(f.Frame12.visible());
  const auto file = files.userFilesDir / "drive.dta";
  // Queued answer for the file dialog that the recording button opens.
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  loop.runForMs(20'000);
  click(f.Command54);  // to gas
  loop.runForMs(30'000);
  click(f.Command54);  // back to petrol
  loop.runForMs(10'000);

  EXPECT_TRUE(save(QString("viewer_data_page_") + language + ".png"));
  // The viewer opens over the data page on the recording that still runs.
  click(f.ViewerData);
  ASSERT_TRUE(f.ViewerFrame.visible());
  dialogs.fileAnswers.push_back(file.string());
  click(f.ViewerOpen);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  const live::RecordingData& data = tool.viewerPage.data();
  // A recording of about 60 s of the virtual clock must hold more than 200 samples.
  ASSERT_GT(data.size(), 200u);
  const auto spans = live::petrolSpans(data);
  // One span before the switch to gas and one after the switch back to petrol.
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_TRUE(save(QString("viewer_whole_") + language + ".png"));

  // Zoom on the switch to gas with the wheel over it, then put the cursor there.
  QWidget* lane = widget("ViewerLane(0)");
  ASSERT_NE(lane, nullptr);
  const live::TimeWindow whole = tool.viewerPage.window();
  // The column of the lane where the first petrol span ends, measured in the unzoomed window.
  const int x =
      static_cast<int>(live::columnOf(whole, pages::ViewerPage::kLaneWidth, spans[0].end));
  const QPointF at(x, 40);
  for (int i = 0; i < 8; ++i) {
    // Eight wheel steps of +120 each over that column; afterwards the window must span less than
    // half of the whole.
    QWheelEvent wheel(at, lane->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lane, &wheel);
  }
  EXPECT_LT(tool.viewerPage.window().span(), whole.span() / 2);
  // Recomputed in the zoomed window, 0.5 past the end of petrol, so that the cursor falls on gas.
  const int cursorX = static_cast<int>(
      live::columnOf(tool.viewerPage.window(), pages::ViewerPage::kLaneWidth, spans[0].end + 0.5));
  const QPointF c(cursorX, 40);
  // A press and then a release at the same point make one left click.
  QMouseEvent press(QEvent::MouseButtonPress, c, lane->mapToGlobal(c), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, c, lane->mapToGlobal(c), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(lane, &press);
  QCoreApplication::sendEvent(lane, &release);
  ASSERT_TRUE(tool.viewerPage.cursor());
  // The fuel value at the cursor reads on gas.
  EXPECT_EQ(f.ViewerValue[11].text(), tool.lang.message(msg::kOnGas));
  auto* map = main.findChild<QLineEdit*>("ViewerValue(4)");
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->text().trimmed().isEmpty());
  EXPECT_TRUE(save(QString("viewer_switch_") + language + ".png"));

  // Leaves the viewer back to the data page, which stays visible.
  click(f.ViewerExit);
  EXPECT_TRUE(f.Frame12.visible());
  click(f.Command58);
  loop.runForMs(2000);
}

INSTANTIATE_TEST_SUITE_P(TurkishAndRussian, ViewerScreens, ::testing::Values(0, 3));
