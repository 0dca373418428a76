/*
 * Tests the injection-times page, opened by f.Command55 and left by f.Command56. Opening starts
 * the live stream if needed and sends two 0x14 commands that put the ECU in its test mode. Bank
 * buttons switch each bank between petrol and gas, and leaving sends 0x00 before stopping the
 * stream. open() waits three frames so both entry commands are served, and bankFlags() sets the
 * ECU's reported bank bits and waits two frames. QuickClicks follows a page's exit with another
 * click and checks that the exit's commands go out first.
 */
#include <gtest/gtest.h>

#include "support/service_tools.h"

using namespace frames;
using form::Color;
using namespace form::palette;

namespace {

class InjectionTimes : public ServiceTools {
 protected:
  // Entry 79 decides which bank buttons show: with 15 only buttons 0 and 1 appear, so 255 is used
  // where all four are clicked.
  InjectionTimes() { ecu.config[79] = 255; }
  void open() {
    click(f.Command55);
    waitFrames(3);  // both entry commands served
  }
  void bankFlags(std::uint8_t flags) {
    ecu.live.testFlags = flags;
    waitFrames(2);
  }
};

}  // namespace

TEST_F(InjectionTimes, OpeningStartsTheStreamAndEntersTheTestModeOnTwoFrames) {
  ecu.config[79] = 15;
  open();
  EXPECT_TRUE(f.Frame4.visible());
  EXPECT_EQ(tool.live.InjTimesPageActive, 1);
  for (int b = 0; b <= 3; ++b) EXPECT_EQ(f.Command64[b].visible(), b <= 1) << b;
  EXPECT_FALSE(f.Label18[2].visible());
  EXPECT_FALSE(f.Label5[0].visible());
  const auto sent = ecuCommands();
  ASSERT_GE(sent.size(), 3u);
  // Only the last three commands are pinned: the stream start and both entry commands, matching
  // the ECU's count of two test-mode starts.
  EXPECT_EQ(std::vector<Frame>(sent.end() - 3, sent.end()),
            (std::vector<Frame>{kStartLive, ecuCommand(0x14), ecuCommand(0x14)}));
  EXPECT_EQ(ecu.service().testModeStarts, 2);
  EXPECT_EQ(f.Command64[0].text(), "BENZIN");
}

TEST_F(InjectionTimes, OpeningWhileTheStreamRunsEntersNothing) {
  tool.settings.ConfigLoaded = 1;
  startStream();
  ecuCommands();
  open();
  EXPECT_TRUE(f.Frame4.visible());
  EXPECT_TRUE(ecuCommands().empty());
}

TEST_F(InjectionTimes, BankButtonsSendTheCommandOfTheirColour) {
  struct Case {
    int bank;
    Frame toGas, toPetrol;
  };
  // A red button sends its bank's to-gas command. Once the ECU reports the bank's bit (0x04 for
  // bank 2), the button turns green with "GAZ" and a second click sends to-petrol. The exit stays
  // disabled while that bank is on gas.
  const Case cases[] = {{0, ecuCommand(0x0E), ecuCommand(0x29)},
                        {1, ecuCommand(0x17), ecuCommand(0x20)},
                        {2, ecuCommand(0x38), ecuCommand(0x41)},
                        {3, ecuCommand(0x4E), ecuCommand(0x57)}};
  open();
  for (const Case& c : cases) {
    ecuCommands();
    EXPECT_EQ(f.Command64[c.bank].backColor(), Color::palette(kLightRed));
    click(f.Command64[c.bank]);
    waitFrames(1);
    EXPECT_EQ(ecuCommands(), std::vector<Frame>{c.toGas}) << c.bank;
    bankFlags(static_cast<std::uint8_t>(1 << c.bank));
    EXPECT_EQ(f.Command64[c.bank].backColor(), Color::palette(kLightGreen));
    EXPECT_EQ(f.Command64[c.bank].text(), "GAZ");
    EXPECT_FALSE(f.Command56.enabled()) << c.bank;
    click(f.Command64[c.bank]);
    waitFrames(1);
    EXPECT_EQ(ecuCommands(), std::vector<Frame>{c.toPetrol}) << c.bank;
    bankFlags(0);
    EXPECT_TRUE(f.Command56.enabled()) << c.bank;
  }
}

TEST_F(InjectionTimes, BankClicksWaitUntilTheTestModeIsEntered) {
  // Clicked before a frame has passed, the bank button leaves the pending task 220 in place; a
  // frame later its click queues task 320.
  click(f.Command55);
  click(f.Command64[0]);
  EXPECT_EQ(task(), 220);
  waitFrames(1);
  click(f.Command64[0]);
  EXPECT_EQ(task(), 320);
}

TEST_F(InjectionTimes, LeavingEndsTheTestModeThenStopsTheStream) {
  open();
  ecuCommands();
  // The buttons come back once the test mode has ended and the stream stopped.
  click(f.Command56);
  EXPECT_FALSE(f.Frame4.visible());
  EXPECT_EQ(tool.live.InjTimesPageActive, 0);
  EXPECT_TRUE(f.Command55.visible());
  // The test mode is ended with 0x00 before kStopLive, leaving the link stopped and the ECU out of
  // its test mode.
  EXPECT_EQ(ecuCommands(), (std::vector<Frame>{ecuCommand(0x00), kStopLive}));
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
  EXPECT_FALSE(ecu.service().inTestMode);
}

TEST_F(InjectionTimes, AnEndOfTheTestModeThatDidNotGoOutIsSaid) {
  open();
  port.close();
  dialogs.messages.clear();
  click(f.Command56);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "T420") << "its own message, not the port's general one";
}

TEST_F(InjectionTimes, ALostLinkLetsTheFitterLeave) {
  open();
  bankFlags(0x02);
  EXPECT_FALSE(f.Command56.enabled());
  // With bank 1 on gas the exit is disabled; pulling the cable for 10 ms * 1000 = 10 s and running
  // 2.5 s of loop time enables it again.
  ecu.pullCable(10 * platform::kMillisecond * 1000);
  loop.runForMs(2500);
  EXPECT_TRUE(f.Command56.enabled());
}

TEST_F(InjectionTimes, EndingTheToolTakesTheEcuOutOfTheTestMode) {
  open();
  // Opening left the test mode on, so these six bytes are what the tool's exit sends.
  EXPECT_EQ(exitBytes(), (Bytes{0x21, 0x21, 0x00, 0xAA, 0x37, 0x00}));
}

namespace {

using F = form::Form1;

// A fitter who leaves a service page and at once, or 50 or 100 ms later,
// clicks whatever button is there to click: another page, the same page
// again, or the tool's exit.
struct ServicePage {
  const char* name;
  form::CommandButton F::*open;
  form::CommandButton F::*exit;
  std::vector<Frame> exitCommands;  // what the page's exit sends first
};
struct NextClick {
  const char* name;
  form::CommandButton F::*button;
};

// The data page's exit switches back to petrol, sends 0x0A and stops the stream, while injection
// times only sends 0x00.
const ServicePage kPages[] = {
    {"injection times", &F::Command55, &F::Command56, {ecuCommand(0x00)}},
    {"data page", &F::Command16, &F::Command58, {kToPetrol, ecuCommand(0x0A), kStopLive}}};
// Indexed by the parameter ranges below, so "exit" must stay last for the data page's Range(0, 3)
// to leave it out.
const NextClick kNext[] = {{"data page", &F::Command16},
                           {"injection times", &F::Command55},
                           {"element test", &F::Command17},
                           {"exit", &F::Command5}};

class QuickClicks : public ServiceTools,
                    public ::testing::WithParamInterface<std::tuple<int, int, int>> {
 protected:
  QuickClicks() { ecu.config[79] = 255; }
};

}  // namespace

TEST_P(QuickClicks, APagesExitRunsWholeBeforeAnotherPageOrTheToolsExitStarts) {
  // Gives twelve injection-times runs and nine data-page runs: the next clicks times the three
  // delays.
  const auto [pageIndex, nextIndex, delayMs] = GetParam();
  const ServicePage& page = kPages[pageIndex];
  const NextClick& next = kNext[nextIndex];
  click(f.*page.open);
  waitFrames(3);
  ASSERT_EQ(tool.linkState.CommMode, kModeLive);
  ecuCommands();
  // Only a button that is there can be clicked; the time counts from the
  // click on the page's exit.
  form::CommandButton& later = f.*next.button;
  // A named copy: a lambda may not capture a structured binding everywhere.
  const auto delay = delayMs * platform::kMillisecond;
  // Scheduling inside the loop just before the exit click makes the delay count from that click,
  // and the guard judges the button as it stands when the timer fires.
  loop.run([&] {
    loop.scheduleIn(delay, [&later] {
      if (later.visible() && later.enabled()) later.click();
    });
    (f.*page.exit).click();
  });
  // After 1.5 s the first commands must be exactly the exit's own, so nothing from the later click
  // got in between.
  loop.runForMs(1500);
  const std::vector<Frame> sent = ecuCommands();
  ASSERT_GE(sent.size(), page.exitCommands.size()) << next.name;
  EXPECT_EQ(std::vector<Frame>(sent.begin(), sent.begin() + page.exitCommands.size()),
            page.exitCommands)
      << next.name;
  // Reopening injection times enters the test mode again, so only that next click skips this
  // check.
  if (next.button != &F::Command55) {
    EXPECT_FALSE(ecu.service().inTestMode) << next.name;
  }
}

// The data page's exit cut short by the tool's own exit is left out: the
// tool's exit ends the test modes, not a switch back to petrol.
INSTANTIATE_TEST_SUITE_P(InjectionTimes, QuickClicks,
                         ::testing::Combine(::testing::Values(0), ::testing::Range(0, 4),
                                            ::testing::Values(0, 50, 100)));
INSTANTIATE_TEST_SUITE_P(DataPage, QuickClicks,
                         ::testing::Combine(::testing::Values(1), ::testing::Range(0, 3),
                                            ::testing::Values(0, 50, 100)));
