/*
 * Tests the element-test page through the ServiceTools fixture with a simulated ECU, port and
 * message dialogs. Command17 opens the page, one Option9 entry picks what runs, and Command38
 * starts a test lasting about three seconds; Command65 starts the flow test and Command46 leaves.
 * Each test checks the frames the ECU received, the ECU's service counters, which controls are
 * enabled or visible, the test timers and the messages shown.
 */
#include <gtest/gtest.h>

#include "support/service_tools.h"

using namespace frames;

namespace {

class ElementTest : public ServiceTools {
 protected:
  // Tests that want config byte 79, the cylinder mask, to apply clear this flag after setting that
  // byte.
  ElementTest() { tool.settings.ConfigLoaded = 1; }
  void open() { click(f.Command17); }
  void choose(int option) { f.Option9[option].setValue(1); }
  // Counts the checked entries among indexes 0 to 9; a result of 1 shows that choosing one entry
  // unchecks the others.
  int chosen() const {
    int n = 0;
    for (int i = 0; i <= 9; ++i) n += tool.forms.form1.Option9[i].checked() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(ElementTest, EachChoiceSendsItsCommandForThreeSeconds) {
  struct Case {
    int option;  // -1: nothing chosen
    std::vector<Frame> sent;
    double enabledAfterMs;
  };
  // Option 1 pulses the valve and option 9 pulses injector 8; each click of either is expected to
  // send 14 frames.
  const std::vector<Frame> valve(14, actuator(0x14)), injector8(14, actuator(0x08));
  // The switch test (option 0) sends kStartElementTest once and frees the button at once; the
  // other cases keep it disabled for 3000 ms.
  const Case cases[] = {
      {-1, {}, 3000}, {0, {kStartElementTest}, 0}, {1, valve, 3000}, {9, injector8, 3000}};
  open();
  for (const Case& c : cases) {
    for (int i = 0; i <= 9; ++i) f.Option9[i].setValue(0);
    if (c.option >= 0) choose(c.option);
    // The result is discarded so that the later comparison sees only the frames sent after this
    // case's click.
    ecuCommands();
    const std::size_t before = ecu.commands().size();
    click(f.Command38);
    if (c.enabledAfterMs > 0) {
      loop.runForMs(195);
      EXPECT_EQ(ecu.commands().size(), before) << c.option;  // the first 200 ms after the click
      // With enabledAfterMs 3000 this waits 2800 ms, reaching 2995 ms after the click, just before
      // the button comes back; the following 10 ms reach 3005 ms.
      loop.runForMs(c.enabledAfterMs - 195 - 5);
      EXPECT_FALSE(f.Command38.enabled()) << c.option;
    }
    loop.runForMs(10);
    EXPECT_TRUE(f.Command38.enabled()) << c.option;
    loop.runForMs(1000);
    EXPECT_EQ(ecuCommands(), c.sent) << c.option;
  }
  // These totals cover every case above: one switch test, the 14 valve frames and the 14
  // injector-8 frames.
  EXPECT_EQ(ecu.service().switchTests, 1);
  EXPECT_EQ(ecu.service().valvePulses, 14);
  EXPECT_EQ(ecu.service().injectorPulses[7], 14);
}

TEST_F(ElementTest, TheOptionIsReadAtEveryTickAndOnlyOneIsChosen) {
  open();
  choose(1);
  click(f.Command38);
  loop.runForMs(1100);  // five valve ticks
  // Options 2 to 9 are injectors 1 to 8, so option 3 counts in injectorPulses[1].
  choose(3);            // injector 2
  EXPECT_EQ(chosen(), 1);
  loop.runForMs(1000);  // five more
  // After choosing 0, switchTests stays 0: switch ticks send nothing.
  choose(0);            // the switch: silent ticks
  loop.runForMs(2000);
  EXPECT_EQ(ecu.service().valvePulses, 5);
  EXPECT_EQ(ecu.service().injectorPulses[1], 5);
  EXPECT_EQ(ecu.service().switchTests, 0);
}

TEST_F(ElementTest, TheNoticeComesOncePerOpeningAndNeverBeforeASwitchTest) {
  open();
  choose(0);
  click(f.Command38);
  EXPECT_TRUE(dialogs.messages.empty());
  choose(1);
  for (int n = 0; n < 2; ++n) {
    click(f.Command38);
    loop.runForMs(3100);
  }
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "M5     ");

  // Leaving and opening again makes the notice due once more, so the injector test adds a second
  // message.
  click(f.Command46);
  open();
  choose(4);
  click(f.Command38);
  loop.runForMs(3100);
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(ElementTest, LeavingEndsARunningTest) {
  open();
  choose(1);
  click(f.Command38);
  // By 700 ms three valve ticks have gone out; leaving stops the timer and resets the tick count,
  // so no more pulses arrive.
  loop.runForMs(700);
  click(f.Command46);
  loop.runForMs(3000);
  EXPECT_EQ(ecu.service().valvePulses, 3);
  EXPECT_FALSE(f.Timer5.enabled());
  EXPECT_EQ(tool.service.TestTickCount, 0);
  EXPECT_TRUE(f.Command38.enabled());
  EXPECT_FALSE(f.Frame5.visible());
  EXPECT_TRUE(f.Command17.visible());
}

TEST_F(ElementTest, TheCylinderMaskChoosesTheInjectors) {
  // Mask 15 has four bits set, so only the injector options 2 to 5 stay visible.
  ecu.config[79] = 15;
  tool.settings.ConfigLoaded = 0;
  open();
  ASSERT_TRUE(f.Frame5.visible());
  for (int i = 2; i <= 9; ++i) EXPECT_EQ(f.Option9[i].visible(), i <= 5) << i;
  EXPECT_EQ(f.Frame5.text(), "M9");
}

TEST_F(ElementTest, TheFlowTestRunsUntilLeftAndGivesTheOptionsBack) {
  ecu.config[79] = 255;
  tool.settings.ConfigLoaded = 0;
  open();
  click(f.Command46);
  // A running stream is stopped before the ECU is put into its flow test.
  startStream();
  ecuCommands();
  click(f.Command65);
  EXPECT_EQ(ecuCommands(), (std::vector<Frame>{kStopLive, ecuCommand(0x14)}));
  EXPECT_EQ(tool.linkState.CommMode, kModeStopped);
  EXPECT_EQ(f.Frame5.text(), "M21");
  EXPECT_EQ(tool.service.FlowTestActive, 1);
  EXPECT_TRUE(ecu.service().inTestMode);
  for (int i = 0; i <= 5; ++i) EXPECT_FALSE(f.Option9[i].visible()) << i;
  EXPECT_FALSE(f.Command38.visible());
  for (int b = 0; b <= 3; ++b) EXPECT_TRUE(f.Command64[b].visible()) << b;

  click(f.Command46);
  EXPECT_EQ(ecuCommands(), (std::vector<Frame>{ecuCommand(0x00)}));
  EXPECT_FALSE(ecu.service().inTestMode);
  EXPECT_EQ(tool.service.FlowTestActive, 0);
  for (int i = 0; i <= 9; ++i) EXPECT_TRUE(f.Option9[i].visible()) << i;
  EXPECT_FALSE(f.Command65.visible());

  // A flow test started and ended under mask 15 still gives back the normal options on reopening,
  // while Command64[2] stays hidden.
  ecu.config[79] = 15;
  tool.settings.ConfigLoaded = 0;
  click(f.Command65);
  click(f.Command46);
  open();
  EXPECT_TRUE(f.Option9[0].visible());
  EXPECT_TRUE(f.Option9[1].visible());
  EXPECT_TRUE(f.Command38.visible());
  EXPECT_FALSE(f.Command64[2].visible());
}

TEST_F(ElementTest, EndingTheToolTakesTheEcuOutOfItsFlowTest) {
  click(f.Command65);
  EXPECT_EQ(exitBytes(), (Bytes{0x21, 0x21, 0x00, 0xAA, 0x37, 0x00}));
}

TEST_F(ElementTest, AFlowTestStopThatDidNotGoOutLeavesTheTestMarkedForTheExit) {
  click(f.Command65);
  ASSERT_EQ(tool.service.FlowTestActive, 1);
  // With the port closed the stop frame cannot go out, so the flow test stays marked active.
  port.close();
  click(f.Command46);
  EXPECT_EQ(tool.service.FlowTestActive, 1);
  // The way out of the tool still sends the stop.
  ASSERT_TRUE(port.open());
  EXPECT_EQ(exitBytes(), (Bytes{0x21, 0x21, 0x00, 0xAA, 0x37, 0x00}));
}

// The flow test hides every choice a four-output ECU has: the page still says
// what runs and how long gas has flowed, or that the command never went out.
TEST_F(ElementTest, TheFlowTestSaysWhatRunsAndHowLongGasHasFlowed) {
  click(f.Command65);
  ASSERT_EQ(ecuCommands(), (std::vector<Frame>{ecuCommand(0x14)}));
  ASSERT_TRUE(ecu.service().inTestMode);
  EXPECT_TRUE(f.LabelFlowTest.visible());
  EXPECT_EQ(f.LabelFlowTest.text(), "T298\n\nT300 0 T204");
  loop.runForMs(3000);
  EXPECT_EQ(f.LabelFlowTest.text(), "T298\n\nT300 3 T204");
  click(f.Command46);
  EXPECT_FALSE(f.LabelFlowTest.visible());
  loop.runForMs(2000);
  EXPECT_FALSE(f.TimerFlowTest.enabled());

  port.close();
  click(f.Command65);
  EXPECT_EQ(f.LabelFlowTest.text(), "T299");
  loop.runForMs(2000);
  EXPECT_EQ(f.LabelFlowTest.text(), "T299");
  ASSERT_TRUE(port.open());
  click(f.Command46);
}

TEST_F(ElementTest, ACommandThatDoesNotGoOutEndsTheTestAndSaysSo) {
  struct Case {
    int option;
    double pulledAfterMs;  // after the click
    int pulsesBefore;
  };
  // Option 0 loses the port before the click; option 1 loses it 700 ms in, after three valve
  // pulses. Both should end with T430 and the button enabled again.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 700, 3}}) {
    SCOPED_TRACE(c.option);
    if (!port.isOpen()) {
      ASSERT_TRUE(port.open());
    }
    open();
    choose(c.option);
    const std::size_t shownBefore = dialogs.messages.size();
    if (c.pulledAfterMs == 0) port.close();
    click(f.Command38);
    if (c.pulledAfterMs > 0) {
      loop.runForMs(c.pulledAfterMs);
      port.close();
    }
    loop.runForMs(3000);
    ASSERT_GT(dialogs.messages.size(), shownBefore);
    EXPECT_EQ(dialogs.messages.back().text, "T430");
    EXPECT_TRUE(f.Command38.enabled());
    EXPECT_FALSE(f.Timer5.enabled());
    EXPECT_EQ(ecu.service().valvePulses, c.pulsesBefore);
    EXPECT_EQ(ecu.service().switchTests, 0);
    click(f.Command46);
  }
}
