/*
 * Drives the live stream through the LiveStream fixture and checks what the tool sends to the
 * simulated ECU for task codes set while it streams. Each test sets task(), waits whole frames and
 * then compares the commands sent, the task left afterwards and the state of form controls. The
 * keep-alive tests check that one goes out after every third frame, even when a task ends the
 * cycle early.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "link/frames.h"
#include "support/live_stream.h"

using namespace frames;

TEST_F(LiveStream, KeepAliveGoesOutAfterEveryThirdFrame) {
  std::vector<int> keepAliveAfter;
  // The per-frame hook is replaced so that each time the keep-alive count has risen, the number of
  // frames seen so far is recorded; then the normal cycle runs.
  tool.link.liveCycle = [&] {
    const auto& c = ecu.commands();
    const long sent = std::count(c.begin(), c.end(), kKeepAlive);
    if (sent > static_cast<long>(keepAliveAfter.size())) keepAliveAfter.push_back(framesSeen);
    ++framesSeen;
    tool.liveCycle.calcul();
  };
  startStream();
  waitFrames(10);
  EXPECT_EQ(keepAliveAfter, (std::vector<int>{3, 6, 9}));
}

TEST_F(LiveStream, KeepAliveStillGoesOutWhenTasksEndTheCycleEarly) {
  startStream();
  waitFrames(1);
  port.clearTrace();
  for (int i = 0; i < 7; ++i) {
    task() = 214;  // a bank task ends every cycle before the graphs
    waitFrames(1);
  }
  const Bytes sent = toEcu();
  const Bytes keepAlive(kKeepAlive.begin(), kKeepAlive.end());
  // The keep-alive is looked for as a run of bytes anywhere in the trace, since it goes out among
  // other frames.
  EXPECT_NE(std::search(sent.begin(), sent.end(), keepAlive.begin(), keepAlive.end()), sent.end());
}

TEST_F(LiveStream, Task75WithBitSevenClearBecomes22AndStopsOnTheNextFrame) {
  startStream();
  task() = 75;
  // Reading the commands empties them, so the next read shows only what the following frames sent.
  commandsSent();
  waitFrames(1);
  EXPECT_EQ(task(), 22);
  EXPECT_TRUE(commandsSent().empty());
  waitFrames(1);
  EXPECT_EQ(task(), 0);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{kStopLive}));
  EXPECT_TRUE(tool.forms.form1.Timer18.enabled());
  EXPECT_FALSE(tool.forms.form1.Timer21.enabled());
  loop.runForMs(500);
  EXPECT_FALSE(ecu.streaming());
}

TEST_F(LiveStream, Task23StillDrawsThatFramesGraphsAndLeavesModeZero) {
  tool.liveGraphs.toggle(0);
  startStream();
  waitFrames(2);
  const std::size_t lines = tool.forms.form1.Picture1.drawing().size();
  task() = 23;
  commandsSent();
  waitFrames(1);
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
  EXPECT_EQ(task(), 0);
  EXPECT_EQ(tool.forms.form1.Picture1.drawing().size(), lines + 1);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{kStopLive}));
}

TEST_F(LiveStream, FuelSwitchToGasTakesTwoFramesAndRestoresTheSavedTask) {
  tool.forms.form1.Frame12.setVisible(true);
  startStream();
  // This is the task the fuel switch is expected to restore once it has run through 330 and 331.
  tool.shared.TaskCode = 29;  // a recording without a file writes nothing
  tool.forms.form1.Command54.click();
  EXPECT_FALSE(tool.forms.form1.Command54.enabled());
  EXPECT_EQ(task(), 330);  // the button is red: the engine runs on petrol
  commandsSent();
  waitFrames(1);
  EXPECT_EQ(task(), 331);
  EXPECT_TRUE(tool.forms.form1.Command54.enabled());
  waitFrames(1);
  EXPECT_EQ(task(), 29);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{ecuCommand(0x05), kToGas}));
  waitFrames(2);
  EXPECT_EQ(tool.forms.form1.Command54.backColor(),
            form::Color::palette(form::palette::kLightGreen));
}

TEST_F(LiveStream, InjectionTimesAndBankTasksSendTheirCommands) {
  struct Case {
    float code;
    std::vector<Frame> sent;
    float after;
  };
  // Each case takes one frame: 220 sends its command and moves on to 320, which sends the same one
  // again, and 200 moves on to 23, which stops the stream on the frame after.
  const Case cases[] = {
      {220, {ecuCommand(0x14)}, 320}, {320, {ecuCommand(0x14)}, 0}, {214, {ecuCommand(0x0E)}, 0},
      {223, {ecuCommand(0x17)}, 0},   {232, {ecuCommand(0x20)}, 0}, {241, {ecuCommand(0x29)}, 0},
      {256, {ecuCommand(0x38)}, 0},   {265, {ecuCommand(0x41)}, 0}, {278, {ecuCommand(0x4E)}, 0},
      {287, {ecuCommand(0x57)}, 0},   {115, {kDeleteFaults}, 0},    {200, {ecuCommand(0x00)}, 23},
  };
  int listsCleared = 0;
  tool.liveCycle.clearFaultList = [&] { ++listsCleared; };
  startStream();
  for (const Case& c : cases) {
    task() = c.code;
    commandsSent();
    waitFrames(1);
    EXPECT_EQ(commandsSent(), c.sent) << c.code;
    EXPECT_EQ(task(), c.after) << c.code;
    // None of them reaches the graphs' keep-alive timer.
    EXPECT_FALSE(tool.forms.form1.Timer10.enabled()) << c.code;
  }
  EXPECT_EQ(listsCleared, 1);
  waitFrames(1);  // 200 went on to 23
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
}

TEST_F(LiveStream, InjectionTimesExitButtonWaitsUntilNoBankIsOnGas) {
  tool.live.InjTimesPageActive = 1;
  // testFlags 0x02 puts bank 1 on gas, so the exit button stays disabled until the flags clear and
  // two more frames have passed.
  ecu.live.testFlags = 0x02;
  startStream();
  waitFrames(1);
  EXPECT_EQ(tool.forms.form1.Command64[1].backColor(),
            form::Color::palette(form::palette::kLightGreen));
  EXPECT_EQ(tool.forms.form1.Command64[1].text(), "M19");
  EXPECT_FALSE(tool.forms.form1.Command56.enabled());
  ecu.live.testFlags = 0;
  waitFrames(2);
  EXPECT_EQ(tool.forms.form1.Command64[1].text(), "M20");
  EXPECT_TRUE(tool.forms.form1.Command56.enabled());
}
