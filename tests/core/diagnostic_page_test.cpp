#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

#include "common/numeric.h"
#include "common/task_codes.h"
#include "lang/messages.h"
#include "live/live_view.h"
#include "live/recording_file.h"
#include "platform/core/file_locations.h"
#include "support/live_stream.h"

using namespace frames;
using form::Color;
using namespace form::palette;

namespace {

// The data page on the simulated ECU; the blocks count as read unless a test
// says otherwise.
class DataPage : public LiveStream {
 protected:
  DataPage() {
    tool.settings.ConfigLoaded = 1;
    tool.lang.MessageTable[19] = "GAZ";
    tool.lang.MessageTable[20] = "BENZIN";
  }
  void open() {
    loop.run([&] { f.Command16.click(); });
    waitFrames(1);
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  void dblClick(int box) { f.Text6[box].dblClick(); }
  std::string graphPicture(int g) {
    form::PictureBox* p[] = {&f.Picture1, &f.Picture3, &f.Picture4, &f.Picture5};
    return p[g]->picture();
  }
  std::string system(const char* name) { return (files.systemFilesDir / name).string(); }
  static std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  form::Form1& f = tool.forms.form1;
  LiveState& s = tool.live;
};

}  // namespace

TEST_F(DataPage, OpeningReadsTheEcuOnceAndLeavingGoesBackToPetrolThenStops) {
  tool.settings.ConfigLoaded = 0;
  f.Command16.setVisible(true);
  open();
  EXPECT_EQ(tool.settings.ConfigLoaded, 1);
  EXPECT_EQ(tool.configState.ConfigBlock[80], ecu.config[80]);
  EXPECT_TRUE(f.Frame12.visible());
  EXPECT_FALSE(f.Command1.visible());  // the main menu is closed
  EXPECT_FALSE(f.Command16.visible());
  EXPECT_EQ(tool.linkState.CommMode, kModeLive);
  waitFrames(2);
  EXPECT_EQ(f.Text6[4].text(), " 1350");

  commandsSent();
  // The exit's sequence has run when the buttons come back.
  click(f.Command58);
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_TRUE(f.Command1.visible());
  EXPECT_TRUE(f.Command65.visible());
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{kToPetrol, ecuCommand(0x0A), kStopLive}));
  EXPECT_EQ(s.DiagExitPending, 0);
}

TEST_F(DataPage, LeavingWhileTheWaitBitIsSetStopsAtOnce) {
  open();
  ecu.live.statusFlags = 0x0006;
  waitFrames(1);
  commandsSent();
  click(f.Command58);
  EXPECT_EQ(s.DiagExitPending, 0);
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
  EXPECT_EQ(commandsSent(), std::vector<Frame>{kStopLive});
}

TEST_F(DataPage, AFailedReadKeepsThePageClosed) {
  tool.settings.ConfigLoaded = 0;
  ecu.faults.unansweredBlockRequests = {1, 2, 3, 4, 5, 6, 7, 8};
  loop.run([&] { f.Command16.click(); });
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_EQ(tool.settings.ConfigLoaded, 0);
}

// A graph is titled as its value box is captioned in the language, not with
// the design's Turkish abbreviation, and with its scale's unit.
TEST_F(DataPage, GraphTitlesSpeakTheLanguageOfTheirBoxes) {
  ASSERT_EQ(platform::prepareFileLocations(files, ECUTOOL_DATA_DIR), "");
  std::ofstream(files.systemFilesDir / "status.lng") << "1\r\n";
  tool.language.loadAtStartup();
  dblClick(1);
  dblClick(10);
  EXPECT_EQ(f.Label25[0].text(), f.Label23[1].text() + " (ms)");
  EXPECT_EQ(f.Label25[0].text(), "TonP. (ms)");
  EXPECT_EQ(f.Label26[0].text(), f.Label23[10].text() + " (%)");
  EXPECT_EQ(f.Label26[0].text(), "Nozzle (%)");
}

TEST_F(DataPage, DoubleClicksAssignAndFreeGraphs) {
  std::vector<int> graphOfRpm;
  for (int i = 0; i < 4; ++i) {
    dblClick(0);
    graphOfRpm.push_back(s.BoxGraph[0]);
  }
  EXPECT_EQ(graphOfRpm, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(f.Text6[0].foreColor(), Color::palette(kLightGreen));

  for (int box : {0, 1, 3, 4}) dblClick(box);
  EXPECT_EQ(f.Label25[0].text(), "RPM");
  EXPECT_EQ(f.Label25[1].text(), " 5400");
  EXPECT_EQ(f.Label25[10].text(), " 0");
  EXPECT_EQ(f.Label26[0].text(), "Tonb.");
  EXPECT_EQ(f.Label25[21].text(), "MAP");
  EXPECT_EQ(f.Label25[20].text(), " 1080");  // graph 3 counts its labels down
  EXPECT_EQ(f.Label26[11].text(), " 0");
  EXPECT_EQ(f.Text6[3].foreColor(), Color::palette(kWhite));

  dblClick(5);  // all four in use
  EXPECT_EQ(s.BoxGraph[5], 0);
  dblClick(7);  // not a graphable box
  EXPECT_EQ(s.BoxGraph[7], 0);

  dblClick(1);  // frees graph 2
  EXPECT_EQ(f.Label26[0].text(), " ");
  EXPECT_EQ(f.Label26[5].text(), " ");
  dblClick(10);
  EXPECT_EQ(s.BoxGraph[10], 2);
  EXPECT_EQ(f.Label26[0].text(), "Nozul");
  EXPECT_EQ(graphPicture(1), system("graf2.bmp"));
  EXPECT_EQ(s.GraphLineWidth[1], 3);
  EXPECT_EQ(f.Label26[10].text(), "-15");
  EXPECT_EQ(f.Label26[8].text(), " 0");
  EXPECT_EQ(f.Label26[2].text(), " 45");
  EXPECT_EQ(f.Label26[9].text(), " ");  // odd labels stay as they were

  dblClick(10);
  EXPECT_EQ(graphPicture(1), system("graf.bmp"));
  EXPECT_EQ(s.GraphLineWidth[1], 2);
}

TEST_F(DataPage, GraphsDrawOneSegmentPerFrameAndWrapAtTheRightEdge) {
  open();
  waitFrames(1);
  EXPECT_EQ(s.GraphX, 3);  // nothing plotted: the column stays at the start
  dblClick(3);
  dblClick(4);
  dblClick(5);
  dblClick(0);  // graph 4 only
  for (int box : {3, 4, 5}) dblClick(box);
  waitFrames(3);
  EXPECT_EQ(s.GraphX, 6);
  ASSERT_EQ(f.Picture5.drawing().size(), 2u);
  const form::DrawOp& line = f.Picture5.drawing().back();
  EXPECT_EQ(line.x1, 5);
  EXPECT_EQ(line.x2, 6);
  EXPECT_EQ(line.y2, 303 - 799 / 20);
  EXPECT_EQ(line.color, Color::palette(kLightCyan));
  EXPECT_TRUE(f.Picture1.drawing().empty());

  s.GraphX = 390;
  waitFrames(2);
  EXPECT_EQ(s.GraphX, 3);
  ASSERT_EQ(f.Picture5.drawing().size(), 1u);  // repainted, then the first segment
  EXPECT_EQ(f.Picture5.drawing()[0].x1, 2);
}

TEST_F(DataPage, RecordingWritesTheHeaderAndOneLinePerFrame) {
  open();
  waitFrames(6);  // the correction ring fills with -15 on petrol
  const auto file = files.userFilesDir / "idle.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  EXPECT_EQ(dialogs.fileRequests.back().filter, "*.dta (*.dta)");
  EXPECT_EQ(task(), 29);
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 0.6f; }); });
  const std::string line = "799,3,0,350,1350,1000,0.45,80,29.9,13.8,\"BENZIN\",-15\r\n";
  EXPECT_TRUE(readAll(file).ends_with("0.6," + line)) << "each line is on disk as it is written";
  click(f.Command58);

  EXPECT_EQ(readAll(file),
            "\"Time\",\"RPM\",\"Tonb.\",\"Tong.\",\"MAP\",\"P1\",\"DeltaP\",\"Lambda\","
            "\"Watertemp.\",\"Gastemp\",\"Vbatt.\",\"Comm.\"\r\n"
            "0.2," +
                line + "0.4," + line + "0.6," + line);
}

TEST_F(DataPage, RecordingClockCountsTenthsAndSkipsDroppedFrames) {
  open();
  const auto file = files.userFilesDir / "run.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  const int firstFrame = ecu.framesSent() + 1;
  const int cyclesBefore = framesSeen;
  ecu.faults.badMarkFrames = {firstFrame + 3};
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 2.0f; }); });
  EXPECT_EQ(s.RecordClock, 2.0f);
  // Ten records from the frames that passed; the dropped one ran no cycle.
  EXPECT_EQ(framesSeen - cyclesBefore, 10);
  EXPECT_GE(ecu.framesSent() - firstFrame + 1, 11);
  click(f.Command58);

  FieldReader in(file);
  std::vector<std::string> items;
  while (auto item = in.next()) items.push_back(*item);
  ASSERT_EQ(items.size(), 12u + 10 * 13);
  EXPECT_EQ(items[11], "Comm.");
  EXPECT_EQ(items[12], "0.2");
  EXPECT_EQ(items[12 + 9 * 13], "2");
}

namespace {

// The disk fills up: while it lives, no file of this process may grow beyond
// its present size, and a write past it fails instead of ending the process.
class DiskFull {
 public:
  explicit DiskFull(const std::filesystem::path& file) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before_;
    full.rlim_cur = std::filesystem::file_size(file);
    setrlimit(RLIMIT_FSIZE, &full);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};

}  // namespace

// A recording that cannot be written ends at once and says so with the file
// and the reason; the stream goes on and what was recorded stays readable.
TEST_F(DataPage, ARecordingThatCannotBeWrittenStopsAndTellsTheFitter) {
  tool.lang.ToolMessages[msg::kRecordingStopped - 72] = "T244";
  open();
  dialogs.messages.clear();
  const auto file = files.userFilesDir / "full.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 0.6f; }); });
  {
    const DiskFull full(file);
    waitFrames(2);
  }
  EXPECT_EQ(task(), 0);
  EXPECT_FALSE(tool.recording.active());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& text = dialogs.messages[0].text;
  EXPECT_TRUE(text.starts_with("T244\n" + file.string() + "\n")) << text;
  EXPECT_GT(text.size(), ("T244\n" + file.string() + "\n").size()) << "the reason follows";
  const int before = framesSeen;
  loop.runForMs(1000);
  EXPECT_GT(framesSeen, before + 5) << "the stream goes on";
  const live::RecordingData data = live::readRecording(file, {"BENZIN"});
  EXPECT_EQ(data.size(), 3u);
  EXPECT_EQ(data.problem.kind, live::RecordingProblem::Kind::None);

  // A disk that is full from the start: the header does not reach the file.
  dialogs.messages.clear();
  dialogs.fileAnswers.push_back("/dev/full");
  click(f.Command67);
  EXPECT_EQ(task(), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.starts_with("T244\n/dev/full\n"));
  click(f.Command58);
  EXPECT_EQ(dialogs.messages.size(), 1u) << "nothing open is left to fail on leaving";
}

TEST_F(DataPage, ACancelledSaveDialogRecordsNothingAndTheStreamGoesOn) {
  open();
  click(f.Command67);
  EXPECT_EQ(task(), 0);
  EXPECT_EQ(tool.linkState.CommMode, kModeLive);
  const int before = framesSeen;
  loop.runForMs(1000);
  EXPECT_GT(framesSeen, before + 5);
}

TEST_F(DataPage, FuelSwitchInterruptsARecordingForTwoFrames) {
  open();
  const auto file = files.userFilesDir / "switch.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  waitFrames(1);
  const float clock = s.RecordClock;
  click(f.Command54);
  waitFrames(2);
  EXPECT_EQ(task(), 29);
  EXPECT_EQ(s.RecordClock, clock);
  waitFrames(2);
  EXPECT_EQ(f.Command54.text(), "GAZ");
  EXPECT_GT(s.RecordClock, clock);
}

TEST_F(DataPage, WatchdogSaysOnceWhatToCheckGreysTheFuelButtonAndAsksAgainUntilTheCableIsBack) {
  tool.lang.ToolMessages[msg::kLinkLostCheck - LanguageState::kMessageCount] = "M281";
  tool.linkState.PortStatusText = "ECU (COM1)";
  open();
  waitFrames(2);
  commandsSent();
  const double pulledAt = loop.nowMs();
  ecu.pullCable(7000 * platform::kMillisecond);
  form::TextBox& box = f.Text1[0];
  struct Seen {
    double at;
    std::string text;
    Color colour;
  };
  std::vector<Seen> seen;
  loop.runFor(6500 * platform::kMillisecond, [&] {
    loop.waitWhile([&] {
      if (seen.empty() || seen.back().text != box.text())
        seen.push_back({loop.nowMs() - pulledAt, box.text(), box.foreColor()});
      return true;
    });
  });
  // One steady hint, not a box that alternates texts.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].text, "M281");
  EXPECT_EQ(seen[1].colour, Color::palette(kLightRed));
  EXPECT_NEAR(seen[1].at, 2000, 100);
  EXPECT_FALSE(f.Command54.enabled());
  EXPECT_EQ(f.Command54.foreColor(), Color::palette(kGrey));
  const auto sent = commandsSent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kStartLive), 3);

  loop.runForMs(1500);  // the cable is back; the next request restarts the stream
  waitFrames(1);
  EXPECT_EQ(box.text(), "ECU (COM1)");
  EXPECT_EQ(box.foreColor(), Color::palette(kGreen));
  EXPECT_TRUE(f.Command54.enabled());
}

TEST_F(DataPage, FuelButtonSwitchesAWarmEngineToGasAndBack) {
  ecusim::EngineSettings warm;
  warm.startWarm = true;
  ecu.engine.emplace(warm);
  open();
  waitFrames(15);  // past cranking, at idle
  EXPECT_EQ(f.Command54.text(), "BENZIN");
  EXPECT_EQ(f.Text6[2].text(), "   ");

  click(f.Command54);
  waitFrames(4);
  EXPECT_EQ(f.Command54.text(), "GAZ");
  EXPECT_TRUE(f.Command54.enabled());
  EXPECT_TRUE(f.Text6[2].enabled());
  const double gasMs = std::stod(f.Text6[2].text());
  EXPECT_GT(gasMs, 1.0);
  EXPECT_NE(f.Text6[10].text(), "---------");

  click(f.Command54);
  waitFrames(4);
  EXPECT_EQ(f.Command54.text(), "BENZIN");
  EXPECT_EQ(f.Command54.backColor(), Color::palette(kLightRed));
  EXPECT_EQ(task(), 0);
}

// KAYDET again while recording: same file, another file, or cancel. The old
// file is always finished whole; the same file is started afresh, without NUL
// bytes or stale lines.
TEST_F(DataPage, RecordingAgainFinishesTheOldFileFirst) {
  struct Case {
    const char* what;
    const char* second;  // nullptr: the dialog is cancelled
  };
  for (const Case& c :
       {Case{"same file", "a.dta"}, Case{"other file", "b.dta"}, Case{"cancel", nullptr}}) {
    SCOPED_TRACE(c.what);
    open();
    const auto first = files.userFilesDir / "a.dta";
    dialogs.fileAnswers.push_back(first.string());
    click(f.Command67);
    loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 1.0f; }); });
    if (c.second) dialogs.fileAnswers.push_back((files.userFilesDir / c.second).string());
    click(f.Command67);
    waitFrames(3);
    click(f.Command58);
    loop.runForMs(500);

    const std::string text = readAll(first);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.rfind("\r\n"), text.size() - 2);  // ends with a whole line
    const auto lines = std::count(text.begin(), text.end(), '\n');
    if (c.second && std::string(c.second) == "a.dta")
      EXPECT_EQ(lines, 1 + 3);  // header and the three frames after the restart
    else
      EXPECT_EQ(lines, 1 + 5);  // header and the five records up to 1.0 s
    std::filesystem::remove(first);
    std::filesystem::remove(files.userFilesDir / "b.dta");
  }
}

// With the stream already stopped, a cancelled save dialog leaves the live
// data running: the restarted stream is not stopped by a stale task.
TEST_F(DataPage, ACancelledDialogAfterTheStreamStoppedKeepsLiveDataGoing) {
  open();
  tool.shared.TaskCode = 23;  // the stream stops at the next frame
  waitFrames(1);
  ASSERT_EQ(tool.linkState.CommMode, kModeStopped);
  click(f.Command67);
  const int before = framesSeen;
  loop.runForMs(1000);
  EXPECT_GT(framesSeen, before + 5);
  EXPECT_EQ(tool.linkState.CommMode, kModeLive);
}

// Leaving the tool while recording keeps every line written: the exit closes
// the file and the port.
TEST_F(DataPage, ExitWhileRecordingKeepsEveryLine) {
  open();
  const auto file = files.userFilesDir / "exit.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 1.0f; }); });
  loop.run([&] { f.Command5.click(); });
  EXPECT_TRUE(loop.programEnded());
  EXPECT_FALSE(port.isOpen());
  const std::string text = readAll(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 5);
  EXPECT_EQ(text.rfind("\r\n"), text.size() - 2);
}

TEST_F(DataPage, ARecordingShowsItsMarkWithFileAndTimeAndItsStopButtonEndsIt) {
  tool.lang.ToolMessages[msg::kStopRecording - LanguageState::kMessageCount] = "STOP";
  open();
  EXPECT_FALSE(f.LabelRecording.visible());
  EXPECT_FALSE(f.CommandStopRecording.visible());
  const auto file = files.userFilesDir / "drive.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 1.0f; }); });
  waitFrames(1);
  EXPECT_TRUE(f.LabelRecording.visible());
  EXPECT_EQ(f.LabelRecording.text(), "REC drive.dta  1 s");
  EXPECT_TRUE(f.CommandStopRecording.visible());
  EXPECT_EQ(f.CommandStopRecording.text(), "STOP");
  EXPECT_FALSE(f.Command67.visible());

  click(f.CommandStopRecording);
  const std::string kept = readAll(file);
  waitFrames(3);
  EXPECT_EQ(readAll(file), kept);  // nothing more is written
  EXPECT_NE(task(), 29);
  EXPECT_FALSE(f.LabelRecording.visible());
  EXPECT_FALSE(f.CommandStopRecording.visible());
  EXPECT_TRUE(f.Command67.visible());
  EXPECT_EQ(tool.linkState.CommMode, kModeLive);  // live data goes on
}

// The simulated car of the window streams at the pace a recording counts:
// 60 s of driving make a recording of 60 s.
TEST_F(DataPage, ARecordingAtTheEcusPaceHasATrueTimeAxis) {
  ecu.framePeriod =
      static_cast<platform::Nanos>(kRecordFrameSeconds * 1000 * platform::kMillisecond);
  open();
  dialogs.fileAnswers.push_back((files.userFilesDir / "axis.dta").string());
  click(f.Command67);
  const float startClock = s.RecordClock;
  const double start = loop.nowMs();
  loop.runForMs(60000);
  EXPECT_NEAR(s.RecordClock - startClock, (loop.nowMs() - start) / 1000, 0.5);
}

namespace {

// What the fitter saw when the cycle finished with a recorded frame.
class ShownWhileRecording : public live::LiveView {
 public:
  ShownWhileRecording(Tool& tool) : tool_(tool) {}
  void frameDone(const live::LiveReading&) override {
    if (tool_.shared.TaskCode != task::kRecord) return;
    const form::Form1& f = tool_.forms.form1;
    shown.push_back({numeric::plainStr(numeric::round(tool_.live.RecordClock, 1)),
                     f.Text6[0].text(), f.Text6[1].text(), f.Text6[2].text(), f.Text6[3].text(),
                     f.Text6[4].text(), f.Text6[5].text(), f.Command54.text()});
  }
  std::vector<std::vector<std::string>> shown;

 private:
  Tool& tool_;
};

}  // namespace

// A drive on gas: every recorded line holds the values the boxes showed for
// its frame, the fuel word as the fuel button had it.
TEST_F(DataPage, EachRecordedLineHoldsWhatTheBoxesShowedForItsFrame) {
  ecusim::EngineSettings driving;
  driving.drive = true;
  ecu.engine.emplace(driving);
  open();
  waitFrames(15);
  click(f.Command54);  // to gas
  waitFrames(4);
  ShownWhileRecording spy(tool);
  tool.liveCycle.addView(spy);
  const auto file = files.userFilesDir / "drive.dta";
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command67);
  loop.run([&] { loop.waitWhile([&] { return s.RecordClock < 4.0f; }); });
  click(f.Command58);
  tool.liveCycle.removeView(spy);

  FieldReader in(file);
  std::vector<std::string> items;
  while (auto item = in.next()) items.push_back(*item);
  // The header has twelve names, a line thirteen items.
  ASSERT_EQ(items.size(), 12u + spy.shown.size() * 13);
  ASSERT_EQ(spy.shown.size(), 20u);
  std::set<std::string> maps;
  for (std::size_t line = 0; line < spy.shown.size(); ++line) {
    const std::vector<std::string>& seen = spy.shown[line];
    const std::string* recorded = &items[12 + line * 13];
    EXPECT_EQ(recorded[0], seen[0]) << line;
    for (int column = 1; column <= 6; ++column)
      EXPECT_EQ(std::stod(recorded[column]), std::stod(seen[column])) << line << " " << column;
    EXPECT_EQ(recorded[11], seen[7]) << line;
    maps.insert(recorded[4]);
  }
  EXPECT_EQ(spy.shown.back()[7], "GAZ");
  EXPECT_GT(maps.size(), 3u) << "the drive moves the manifold pressure";
}
