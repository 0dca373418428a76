/*
 * Exercises the main window's shell on the simulated serial line: ECU discovery across COM1 to
 * COM18 with its pass timing and verdicts, port errors explained in messages, the petrol check,
 * keep-alive frames, the prompt form's buttons and exit. ShellFixture gives texts to the status
 * messages it needs, loads the tool and logs each text shown in the first status box with its
 * time, so timesOf can tell when each search pass began. FoundFixture builds on it by finding the
 * ECU on COM1, letting the probe's stream stop and clearing the trace. It then wraps the live
 * cycle to record each change of TaskCode. Bytes sent are read from the port's trace, either per
 * port or with keep-alives removed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "link/frames.h"
#include "support/sim_fixture.h"

using platform::sim::PortPresence;

namespace {

class ShellFixture : public SimFixture {
 protected:
  ShellFixture() {
    // Only these message indexes get texts, so the status box and prompt labels can be compared
    // with readable strings.
    tool.lang.MessageTable[24] = "idle on petrol";
    tool.lang.MessageTable[42] = "searching";
    tool.lang.MessageTable[51] = "ECU found";
    tool.lang.MessageTable[52] = "no ECU";
    tool.lang.MessageTable[53] = "no ECU, port missing";
    tool.load();
    // The status box texts in the order they were shown.
    tool.forms.form1.addObserver([this](form::Control& c, form::Property p) {
      // Only text changes of Text1[0] are logged, each with the loop time in milliseconds.
      if (&c == &tool.forms.form1.Text1[0] && p == form::Property::Text)
        statusLog.emplace_back(loop.nowMs(), c.text());
    });
  }
  void allPortsAbsentBut(int port, PortPresence presence) {
    // Marks every port from 1 to 18 absent, then sets the one port a test cares about.
    for (int n = 1; n <= 18; ++n) this->port.setPresence(n, PortPresence::Absent);
    this->port.setPresence(port, presence);
  }
  std::vector<double> timesOf(const std::string& text) const {
    std::vector<double> t;
    for (auto& [time, s] : statusLog)
      if (s == text) t.push_back(time);
    return t;
  }
  Bytes bytesToPort(int n) const {
    Bytes b;
    for (auto& e : port.trace())
      if (e.direction == platform::sim::Direction::ToDevice && e.port == n) b.push_back(e.value);
    return b;
  }
  form::Form1& f1() { return tool.forms.form1; }

  std::vector<std::pair<double, std::string>> statusLog;
};

}  // namespace

TEST_F(ShellFixture, ToolsGroupShowsItsButtonsWithoutSearching) {
  // The tools group opens no port and starts no search; its button takes the light green of the
  // selected group.
  loop.run([&] { f1().Command4.click(); });
  EXPECT_TRUE(f1().Command18.visible());
  EXPECT_TRUE(f1().Command20.visible());
  EXPECT_EQ(tool.app.MenuGroup, 5);
  EXPECT_EQ(port.opens(), 0);
  EXPECT_FALSE(tool.discovery.searching());
  EXPECT_EQ(f1().Command4.backColor(), form::Color::rgb(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(f1().Command3.backColor(), form::Color::rgb(0x81, 0xCD, 0xF5));
}

TEST_F(ShellFixture, EcuFoundOnTheFirstOrTwelfthPort) {
  for (int ecuPort : {1, 12}) {
    SCOPED_TRACE(ecuPort);
    for (int n = 1; n <= 18; ++n) port.setPresence(n, PortPresence::Present);
    port.attach(ecuPort, ecu);
    // PortFound is reset so each case shows the search setting it again.
    tool.app.PortFound = 0;
    loop.run([&] { f1().Command3.click(); });
    EXPECT_EQ(f1().Text1[0].text(), "ECU found (COM" + std::to_string(ecuPort) + ")");
    EXPECT_EQ(f1().Text1[0].foreColor(), form::Color::palette(form::palette::kGreen));
    EXPECT_EQ(tool.linkState.PortStatusText, f1().Text1[0].text());
    EXPECT_EQ(tool.app.PortFound, 1);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), ecuPort);
    // Every earlier port was present and was sent the same three-byte probe, but none answered.
    for (int n = 1; n < ecuPort; ++n) EXPECT_EQ(bytesToPort(n), (Bytes{0xAA, 0x37, 0x02})) << n;
    // The probe's stream is stopped with the next frame.
    loop.runForMs(500);
    const Bytes sent = bytesToPort(ecuPort);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 3), (Bytes{0xAA, 0x37, 0x02}));
    // The last frame to the ECU is the stop frame, after which CommMode is 0 and the ECU no longer
    // streams.
    EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{0xAA, 0x37, 0x00}));
    EXPECT_EQ(tool.linkState.CommMode, 0);
    EXPECT_FALSE(ecu.streaming());
    for (auto* b : {&f1().Command16, &f1().Command17, &f1().Command55, &f1().Command71})
      EXPECT_TRUE(b->visible());
    EXPECT_FALSE(f1().Command65.visible());
    // Closing the port and clearing the trace let the next case start with no open port.
    port.close();
    port.clearTrace();
  }
}

TEST_F(ShellFixture, NoEcuPassesRepeatAfterOneOrSevenSeconds) {
  struct Case {
    PortPresence com18;
    const char* verdict;
    std::vector<double> passStarts;
  };
  // With COM18 absent a new pass starts every second, and with it present every seven seconds; the
  // first pass starts 100 ms after the click.
  for (const Case& c : {Case{PortPresence::Absent, "no ECU, port missing", {100, 1100, 2100}},
                        Case{PortPresence::Present, "no ECU", {100, 7100, 14100}}}) {
    allPortsAbsentBut(18, c.com18);
    statusLog.clear();
    const double start = loop.nowMs();
    loop.runForMs(14500, [&] { f1().Command3.click(); });
    // Times are made relative to the click, and only the first three passes are compared.
    std::vector<double> starts = timesOf("searching");
    for (double& t : starts) t -= start;
    starts.resize(std::min<std::size_t>(starts.size(), 3));
    EXPECT_EQ(starts, c.passStarts) << c.verdict;
    EXPECT_EQ(f1().Text1[0].text(), c.verdict);
    EXPECT_EQ(f1().Text1[0].foreColor(), form::Color::palette(form::palette::kLightRed));
    EXPECT_EQ(tool.app.PortFound, 0);
    // Abandoned mid-search: stop the search before the next case.
    tool.discovery.stopSearching();
  }
}

TEST_F(ShellFixture, SecondMenuClickDuringSearchOnlyRecolours) {
  allPortsAbsentBut(18, PortPresence::Present);
  int passes = 0;
  loop.runForMs(3000, [&] {
    // The posted task runs while the first click is still waiting, so it finds no pass started
    // yet.
    loop.post([&] {
      f1().Command2.click();  // runs while the first click waits
      passes = static_cast<int>(timesOf("searching").size());
    });
    f1().Command3.click();
  });
  EXPECT_EQ(passes, 0);  // it returned before any pass started
  EXPECT_EQ(f1().Command2.backColor(), form::Color::rgb(0xC0, 0xFF, 0xC0));
  // The second click only recolours Command2 and sets group 0; a single pass is logged in the
  // three seconds.
  EXPECT_EQ(timesOf("searching").size(), 1u);
  EXPECT_EQ(tool.app.MenuGroup, 0);
}

TEST_F(ShellFixture, PortAccessDeniedIsExplainedOnceAndTheSearchGoesOn) {
  allPortsAbsentBut(18, PortPresence::Absent);
  port.setPresence(2, PortPresence::Denied);
  port.setPresence(5, PortPresence::Denied);
  dialogs.messages.clear();  // start-up's word about the missing language files
  loop.runForMs(3500, [&] { f1().Command3.click(); });
  // At least three passes in 3.5 s show the search carried on past the denied ports.
  EXPECT_GE(timesOf("searching").size(), 3u);
  // COM2 and COM5 are denied on every pass, yet exactly one warning appears, and it names COM2.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("COM2"), std::string::npos);
  EXPECT_NE(dialogs.messages[0].text.find("dialout"), std::string::npos);
  EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Warning);
}

// Another tool holding the port is no matter of the fitter's rights: the
// message says the port is in use.
TEST_F(ShellFixture, APortAnotherProgramHoldsIsSaidToBeInUseNotDenied) {
  allPortsAbsentBut(18, PortPresence::Absent);
  port.setPresence(3, PortPresence::Busy);
  dialogs.messages.clear();  // start-up's word about the missing language files
  loop.runForMs(3500, [&] { f1().Command3.click(); });
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("COM3: in use by another program"), std::string::npos)
      << dialogs.messages[0].text;
  // A busy port brings no advice about the dialout group.
  EXPECT_EQ(dialogs.messages[0].text.find("dialout"), std::string::npos);
}

TEST_F(ShellFixture, EcuAnsweringAfterFourHundredMillisecondsIsNotFound) {
  allPortsAbsentBut(1, PortPresence::Present);
  port.attach(1, ecu);
  // The ECU answers 400 ms late, past the probe's wait, so COM1 counts as no ECU and is left
  // closed.
  ecu.faults.answerDelay = 400 * platform::kMillisecond;
  loop.runForMs(1000, [&] { f1().Command3.click(); });
  EXPECT_EQ(tool.app.PortFound, 0);
  // The verdict matches the earlier case in which COM18 was absent.
  EXPECT_EQ(f1().Text1[0].text(), "no ECU, port missing");
  EXPECT_FALSE(port.isOpen());
}

namespace {

class FoundFixture : public ShellFixture {
 protected:
  FoundFixture() {
    allPortsAbsentBut(1, PortPresence::Present);
    port.attach(1, ecu);
    // The search finds the ECU on COM1; the further 500 ms lets the probe's stream be stopped
    // before the trace is cleared.
    loop.run([&] { f1().Command3.click(); });
    loop.runForMs(500);
    port.clearTrace();
    tool.link.liveCycle = [this] {
      tool.liveCycle.calcul();
      // A task code is recorded only when it differs from the last one recorded, so the list shows
      // changes, not cycles.
      if (tasks.empty() || tasks.back() != tool.shared.TaskCode)
        tasks.push_back(tool.shared.TaskCode);
    };
  }
  std::vector<float> tasks;
};

Bytes withoutKeepAlives(const Bytes& in) {
  Bytes out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A 0x3F 0x96 0x29 run is dropped whole: skipping two here plus the loop's own increment
    // passes all three bytes.
    if (i + 2 < in.size() && in[i] == 0x3F && in[i + 1] == 0x96 && in[i + 2] == 0x29) {
      i += 2;
      continue;
    }
    out.push_back(in[i]);
  }
  return out;
}

}  // namespace

TEST_F(FoundFixture, PetrolCheckWaitsForTheConditionThenSwitchesToPetrolAndStops) {
  ecu.live.statusFlags = 0x0002 | 0x0004 | 0x0080;
  // The condition holds for about a second.
  loop.scheduleIn(1000 * platform::kMillisecond, [&] { ecu.live.statusFlags &= ~0x0004; });
  bool promptSeen = false;
  tool.forms.form2.addObserver([&](form::Control& c, form::Property p) {
    if (&c == &tool.forms.form2 && c.visible()) promptSeen = true;
  });
  double endedAt = 0;
  bool passed = false;
  loop.run([&] {
    passed = tool.shell.benzkontrol();
    endedAt = loop.nowMs();
  });
  EXPECT_TRUE(promptSeen);
  EXPECT_EQ(tool.forms.form2.Label1.text(), "idle on petrol");
  const Bytes sent = withoutKeepAlives(toEcu());
  ASSERT_GE(sent.size(), 12u);
  // The bytes sent begin with the three-byte start frame and end with the three-byte stop frame.
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 6), (Bytes{0xAA, 0x37, 0x02, 0x4E, 0xD3, 0xE7}));
  EXPECT_EQ(Bytes(sent.end() - 6, sent.end()), (Bytes{0x16, 0x16, 0x0F, 0xAA, 0x37, 0x00}));
  // The live cycle moved TaskCode through 21 and then 22 before it returned to 0.
  EXPECT_EQ(tasks, (std::vector<float>{21, 22, 0}));
  EXPECT_FALSE(tool.forms.form2.visible());
  EXPECT_TRUE(f1().enabled());
  EXPECT_TRUE(passed);
  EXPECT_EQ(tool.linkState.CommMode, 3);
  EXPECT_FALSE(f1().Timer21.enabled());
  // The check returned only after the condition was cleared at 1000 ms.
  EXPECT_GT(endedAt, 1000);
}

TEST_F(FoundFixture, PetrolCheckWithoutConditionOrPetrolBitSendsOnlyStartAndStop) {
  ecu.live.statusFlags = 0x0002;
  loop.run([&] { tool.shell.benzkontrol(); });
  // With only 0x0002 set, nothing is sent between the start and stop frames, and TaskCode stays 0.
  EXPECT_EQ(withoutKeepAlives(toEcu()), (Bytes{0xAA, 0x37, 0x02, 0xAA, 0x37, 0x00}));
  EXPECT_EQ(tool.shared.TaskCode, 0);
}

TEST_F(FoundFixture, KeepAliveGoesOutAfterEveryThirdFrame) {
  std::vector<int> framesAtKeepAlive;
  int frames = 0;
  tool.link.liveCycle = [&] {
    ++frames;
    tool.liveCycle.calcul();
  };
  // CommMode and FrameCounter are zeroed so that the count of live frames starts fresh.
  tool.linkState.CommMode = 0;
  tool.live.FrameCounter = 0;
  port.clearTrace();
  tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  std::size_t seen = 0;
  for (int step = 0; step < 100; ++step) {
    loop.runForMs(10);
    const Bytes sent = toEcu();
    // seen carries over between steps, so each keep-alive is counted once, at the number of frames
    // handled by then.
    for (; seen + 2 < sent.size(); ++seen)
      if (sent[seen] == 0x3F && sent[seen + 1] == 0x96) framesAtKeepAlive.push_back(frames);
  }
  // Keep-alives follow the third, sixth and ninth live frames.
  EXPECT_EQ(std::vector<int>(framesAtKeepAlive.begin(), framesAtKeepAlive.begin() + 3),
            (std::vector<int>{3, 6, 9}));
}

TEST_F(ShellFixture, PromptButtonsReturnTheChoiceThroughTheTaskCode) {
  auto& p = tool.forms.form2;
  struct Case {
    form::CommandButton* button;
    std::uint8_t next;
    float task;
  };
  // Command1 passes NextTaskCode on as the task; Command2 and Command3 both set it to 0, whatever
  // NextTaskCode holds.
  for (const Case& c : {Case{&p.Command1, 0, 0}, Case{&p.Command1, 105, 105},
                        Case{&p.Command2, 105, 0}, Case{&p.Command3, 105, 0}}) {
    tool.shared.TaskCode = 7;
    tool.shared.NextTaskCode = c.next;
    p.setVisible(true);
    f1().setEnabled(false);
    loop.run([&] { c.button->click(); });
    EXPECT_EQ(tool.shared.TaskCode, c.task) << c.button->text();
    EXPECT_FALSE(p.visible());
    // Each button hides the prompt and gives the main window back.
    EXPECT_TRUE(f1().enabled());
  }
  EXPECT_TRUE(f1().ProgressBar1.visible());
}

TEST_F(ShellFixture, KapatResetsOnlyTheFirstTwoDetailLines) {
  auto& p = tool.forms.form2;
  for (int i = 0; i < 3; ++i) p.Label2[i].setText("line " + std::to_string(i));
  p.Command4.setVisible(true);
  p.setVisible(true);
  loop.run([&] { p.Command4.click(); });
  EXPECT_EQ(p.Label2[0].text(), " ");
  EXPECT_EQ(p.Label2[1].text(), " ");
  // The third detail line keeps its text.
  EXPECT_EQ(p.Label2[2].text(), "line 2");
  EXPECT_FALSE(p.Command4.visible());
  // Closing also sets the progress bar's maximum to 40.
  EXPECT_EQ(p.ProgressBar1.max(), 40);
  EXPECT_FALSE(p.visible());
}

TEST_F(ShellFixture, ProgressAnimationStaysBelowForty) {
  auto& bar = tool.forms.form2.ProgressBar1;
  f1().Timer20.setInterval(80);
  f1().Timer20.setEnabled(true);
  // Over 38.5 ticks of 80 ms the bar rises once per full tick, to 38; five more ticks stop it at
  // 39, one below the maximum of 40.
  loop.runForMs(80 * 38.5);
  EXPECT_EQ(bar.value(), 38);
  loop.runForMs(80 * 5);
  EXPECT_EQ(bar.value(), 39);
}

TEST_F(ShellFixture, ExitSendsStopOnlyWhenThePortIsOpen) {
  // Exit ends the program, and with no port open nothing goes to the ECU.
  loop.run([&] { f1().Command5.click(); });
  EXPECT_TRUE(loop.programEnded());
  loop.runForMs(50);
  EXPECT_TRUE(toEcu().empty());
}

TEST_F(FoundFixture, ExitWithThePortOpenStopsTheStream) {
  // Timer21 is turned on first, to show that exit turns it off as well as sending the stop frame.
  f1().Timer21.setEnabled(true);
  loop.run([&] { f1().Command5.click(); });
  loop.runForMs(50);
  EXPECT_EQ(toEcu(), (Bytes{0xAA, 0x37, 0x00}));
  EXPECT_FALSE(f1().Timer21.enabled());
}

TEST_F(ShellFixture, AboutWindowOpensAndCloses) {
  // The about window disables the main window until its Command1 closes it.
  loop.run([&] { f1().Picture6.click(); });
  EXPECT_TRUE(tool.forms.form3.visible());
  EXPECT_FALSE(f1().enabled());
  loop.run([&] { tool.forms.form3.Command1.click(); });
  EXPECT_FALSE(tool.forms.form3.visible());
  EXPECT_TRUE(f1().enabled());
}
