/*
 * Tests the recording viewer page on the simulated platform: opening it from the tools menu and
 * the data page, loading files, shading petrol stretches, reading values at a cursor, zooming,
 * panning, fitting and axis labelling. The fixture drives each control inside the event loop,
 * answers file dialogs from a queue before the click that asks, and sends pointer events to the
 * first lane at a fixed height. Expected pixel positions are computed with the same live::columnOf
 * mapping the page uses, so they follow the lane width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "common/numeric.h"
#include "common/text_file.h"
#include "lang/messages.h"
#include "support/live_stream.h"

namespace {

using Kind = form::PointerEvent::Kind;

// The viewer on the simulated platform, with the Turkish fuel words.
class Viewer : public LiveStream {
 protected:
  Viewer() {
    tool.lang.MessageTable[msg::kOnGas] = "GAZ";
    tool.lang.MessageTable[msg::kOnPetrol] = "BENZIN";
    // kLine is numbered after the main message table, so its slot in the tool messages is its
    // number minus kMessageCount.
    tool.lang.ToolMessages[msg::kLine - LanguageState::kMessageCount] = "Line";
    tool.viewerPage.showCaptions();
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // The answer is queued before the click because the click asks the dialog for a file and takes
  // the next queued answer.
  void openFile(const std::filesystem::path& file) {
    dialogs.fileAnswers.push_back(file.string());
    click(f.ViewerOpen);
  }
  // steps is only meaningful for wheel events; the height 40 is arbitrary inside the lane.
  void pointer(Kind kind, int x, int steps = 0) {
    loop.run([&] { f.ViewerLane[0].pointer({kind, x, 40, steps}); });
  }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto file = files.userFilesDir / name;
    // Binary mode keeps the "\r\n" endings exactly as written.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Eleven lines 0.2 s apart; lines 4 to 6 on petrol; MAP 300 + 10 per line.
  std::string recording() {
    std::string text = formatLine(live::recordingHeader()) + "\r\n";
    for (int i = 1; i <= 11; ++i)
      text += formatFileNumber(0.2 * i) + ",800,2.5,3.1," + std::to_string(300 + 10 * i) +
              ",1200,850,0.45,82,35,13.8,\"" + (i >= 4 && i <= 6 ? "BENZIN" : "GAZ") + "\",4\r\n";
    return text;
  }
  std::vector<form::DrawOp> boxes(int lane, form::Color colour) {
    std::vector<form::DrawOp> found;
    for (const form::DrawOp& op : f.ViewerLane[lane].drawing())
      if (op.kind == form::DrawOp::Kind::Box && op.color == colour) found.push_back(op);
    return found;
  }

  form::Form1& f = tool.forms.form1;
  pages::ViewerPage& viewer = tool.viewerPage;
};

constexpr int kWidth = pages::ViewerPage::kLaneWidth;

}  // namespace

TEST_F(Viewer, OpensFromTheToolsMenuZoomsPansAndReadsValuesAtTheCursor) {
  click(f.Command4);
  ASSERT_TRUE(f.ViewerMenu.visible());
  click(f.ViewerMenu);
  EXPECT_TRUE(f.ViewerFrame.visible());
  EXPECT_FALSE(f.Command4.visible());
  openFile(write("drive.dta", recording()));
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(viewer.data().size(), 11u);
  EXPECT_EQ(dialogs.fileRequests.back().filter, "*.dta *.csv (*.dta *.csv)");

  // The petrol stretch: from line 4 to line 6, in every lane.
  const live::TimeWindow whole = viewer.window();
  for (int lane = 0; lane < pages::ViewerPage::kLanes; ++lane) {
    const std::vector<form::DrawOp> shade = boxes(lane, form::Color::rgb(0x58, 0x14, 0x14));
    ASSERT_EQ(shade.size(), 1u) << lane;
    EXPECT_EQ(shade[0].x1, static_cast<int>(std::floor(live::columnOf(whole, kWidth, 0.8))));
    EXPECT_EQ(shade[0].x2, static_cast<int>(std::ceil(live::columnOf(whole, kWidth, 1.2))));
  }

  // A click on line 5 reads it; between lines the values are interpolated.
  const int x5 = static_cast<int>(std::lround(live::columnOf(whole, kWidth, 1.0)));
  pointer(Kind::Down, x5);
  pointer(Kind::Up, x5);
  ASSERT_TRUE(viewer.cursor());
  const double t = *viewer.cursor();
  EXPECT_EQ(f.ViewerValue[0].text(), numeric::str(numeric::round(t, 2)));
  EXPECT_EQ(f.ViewerValue[4].text(), numeric::str(numeric::round(300 + 10 * (t / 0.2), 2)));  // MAP
  // RPM is 800 on every line, so interpolation leaves it unchanged.
  EXPECT_EQ(f.ViewerValue[1].text(), " 800");
  EXPECT_EQ(f.ViewerValue[11].text(), "BENZIN");

  // The wheel zooms around the pointer, a drag pans, FIT shows it whole.
  pointer(Kind::Wheel, x5, 3);
  const live::TimeWindow zoomedIn = viewer.window();
  // Three wheel steps must cut the span below 60% while the time under the pointer stays put.
  EXPECT_LT(zoomedIn.span(), whole.span() * 0.6);
  EXPECT_NEAR(live::timeAt(zoomedIn, kWidth, x5), live::timeAt(whole, kWidth, x5), 1e-9);
  pointer(Kind::Down, 300);
  // Dragging from column 300 to 200 moves the view to later times, so the window start grows.
  pointer(Kind::Drag, 200);
  pointer(Kind::Up, 200);
  EXPECT_GT(viewer.window().start, zoomedIn.start);
  EXPECT_EQ(*viewer.cursor(), t);  // a drag leaves the cursor where it was
  click(f.ViewerFit);
  EXPECT_EQ(viewer.window(), whole);

  click(f.ViewerExit);
  EXPECT_FALSE(f.ViewerFrame.visible());
  EXPECT_TRUE(f.Command4.visible());
  EXPECT_TRUE(f.ViewerMenu.visible());
}

TEST_F(Viewer, TheAxisMarksRoundTimesAndTheCursorReadsWholeRevolutions) {
  // RPM climbs 25 a line, so between lines it is a fraction.
  std::string text = formatLine(live::recordingHeader()) + "\r\n";
  for (int i = 1; i <= 11; ++i)
    text += formatFileNumber(0.2 * i) + "," + std::to_string(800 + 25 * i) +
            ",2.5,3.1,300,1200,850,0.45,82,35,13.8,\"GAZ\",4\r\n";
  click(f.Command4);
  click(f.ViewerMenu);
  openFile(write("climb.dta", text));
  const live::TimeWindow whole = viewer.window();
  // The whole window is exactly the first and last recorded times.
  ASSERT_EQ(whole, (live::TimeWindow{0.2, 2.2}));

  // Ticks at 0.5 s steps, each label centred on its grid line.
  const double ticks[] = {0.5, 1, 1.5, 2};
  std::vector<int> grid;
  // Vertical grid lines are the grey lines whose two ends share one column.
  for (const form::DrawOp& op : f.ViewerLane[0].drawing())
    if (op.kind == form::DrawOp::Kind::Line && op.color == form::Color::rgb(0x30, 0x30, 0x30) &&
        op.x1 == op.x2)
      grid.push_back(op.x1);
  ASSERT_EQ(grid.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.ViewerAxis[i].text(), numeric::str(ticks[i]) + " s") << i;
    const int x = static_cast<int>(std::lround(live::columnOf(whole, kWidth, ticks[i])));
    EXPECT_EQ(grid[i], x);
    const form::Geometry g = f.ViewerAxis[i].geometry();
    // The label's centre must fall on its grid column counted from the lanes' left edge.
    EXPECT_EQ((g.left + g.width / 2) / 15, pages::ViewerPage::kLanesLeft + x) << i;
  }
  // Unused axis labels are blanked to a single space.
  EXPECT_EQ(f.ViewerAxis[4].text(), " ");

  const int x = static_cast<int>(std::lround(live::columnOf(whole, kWidth, 1.1)));
  pointer(Kind::Down, x);
  pointer(Kind::Up, x);
  const double rpm = 800 + 25 * (*viewer.cursor() / 0.2);
  ASSERT_NE(rpm, numeric::round(rpm));
  EXPECT_EQ(f.ViewerValue[1].text(), numeric::str(numeric::round(rpm)));
  // The RPM lane's scale ends are whole too.
  EXPECT_EQ(f.ViewerTop[0].text().find('.'), std::string::npos) << f.ViewerTop[0].text();
  EXPECT_EQ(f.ViewerBottom[0].text().find('.'), std::string::npos) << f.ViewerBottom[0].text();
}

TEST_F(Viewer, ABadFileNamesItsFirstBadLineAndShowsTheLinesThatRead) {
  std::string text = recording();
  // Line 3 loses its last items, line 7 has text for MAP.
  std::size_t at = 0;
  for (int n = 1; n < 3; ++n) at = text.find("\r\n", at) + 2;
  text.replace(text.find("\r\n", at) - 8, 8, "");
  at = 0;
  for (int n = 1; n < 7; ++n) at = text.find("\r\n", at) + 2;
  text.replace(text.find("360", at), 3, "abc");
  click(f.Command4);
  click(f.ViewerMenu);
  openFile(write("bad.dta", text));
  // The two broken lines are dropped and the other 9 of 11 are kept.
  EXPECT_EQ(viewer.data().size(), 9u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& message = dialogs.messages[0].text;
  EXPECT_NE(message.find("Line 3"), std::string::npos) << message;
  EXPECT_NE(message.find(" 2 "), std::string::npos) << message;

  // A missing file leaves no data, adds a second message and blanks the axis.
  openFile(files.userFilesDir / "missing.dta");
  EXPECT_EQ(viewer.data().size(), 0u);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(f.ViewerAxis[0].text(), " ");
}

TEST_F(Viewer, ARunningRecordingWithAFuelSwitchOpensFromTheDataPage) {
  ecusim::EngineSettings warm;
  warm.startWarm = true;
  ecu.engine.emplace(warm);
  tool.settings.ConfigLoaded = 1;
  loop.run([&] { f.Command16.click(); });
  waitFrames(15);
  const auto file = files.userFilesDir / "switch.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  waitFrames(10);
  click(f.Command54);  // to gas
  waitFrames(15);
  click(f.Command54);  // back to petrol
  waitFrames(10);

  // The recording still runs: the viewer reads every line written so far.
  click(f.ViewerData);
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_TRUE(f.ViewerFrame.visible());
  openFile(file);
  EXPECT_TRUE(dialogs.messages.empty());
  const live::RecordingData& data = viewer.data();
  ASSERT_GE(data.size(), 30u);
  // The last time read matches the recording clock, so the viewer read right up to the newest line
  // while the file is still open.
  EXPECT_NEAR(data.time.back(), tool.live.RecordClock, 1e-4);
  const std::vector<live::TimeWindow> spans = live::petrolSpans(data);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_NEAR(spans[0].start, 0.2, 1e-6);
  EXPECT_NEAR(spans[1].end, data.time.back(), 1e-6);

  // The first column is the first line: its values as recorded.
  loop.run([&] {
    // Column 0 maps to the first line's time exactly, so the values are as recorded, with no
    // interpolation.
    f.ViewerLane[0].pointer({Kind::Down, 0, 10, 0});
    f.ViewerLane[0].pointer({Kind::Up, 0, 10, 0});
  });
  EXPECT_EQ(*viewer.cursor(), data.time[0]);
  for (int c : {0, 1, 3, 4})
    EXPECT_EQ(f.ViewerValue[c + 1].text(), numeric::str(numeric::round(data.values[c][0], 2))) << c;
  EXPECT_EQ(f.ViewerValue[11].text(), "BENZIN");
  click(f.ViewerExit);
  // Leaving the viewer returns to the data page it was opened from, not to the tools menu.
  EXPECT_TRUE(f.Frame12.visible());
  EXPECT_FALSE(f.ViewerFrame.visible());
  click(f.Command58);
}

TEST_F(Viewer, TheLanguagePageHidesTheToolsButtonsTheViewersToo) {
  click(f.Command4);
  click(f.Command18);
  EXPECT_TRUE(f.Frame34.visible());
  EXPECT_FALSE(f.ViewerMenu.visible());
  // Leaving the language page brings the tools buttons back, the viewer's included.
  click(f.Command19);
  EXPECT_TRUE(f.ViewerMenu.visible());
  EXPECT_TRUE(f.Command20.visible());
}
