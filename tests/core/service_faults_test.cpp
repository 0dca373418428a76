/*
 * Tests the fault-list window opened from f.Command71. The fixture gives every fault text its own
 * index, so each listed bit reads as "F" plus its number, and lines() returns the window's list
 * items. Reading, deleting, closing and a failed read are driven through clicks and frame waits.
 * Each is checked on the list, the window's text, the commands the simulated ECU received and the
 * link state.
 */
#include <gtest/gtest.h>

#include "support/service_tools.h"

using namespace frames;

namespace {

class Faults : public ServiceTools {
 protected:
  Faults() {
    for (int i = 0; i < LanguageState::kFaultCount; ++i)
      tool.lang.FaultTexts[i] = "F" + std::to_string(i);
  }
  void open() {
    click(f.Command71);
    waitFrames(1);
  }
  std::vector<std::string> lines() const { return tool.form5.List1.items(); }
  form::Form5& w = tool.form5;
};

}  // namespace

TEST_F(Faults, TheListShowsTheSetBitsOfTheFaultWords) {
  struct Case {
    std::array<std::uint16_t, 4> words;  // data table words 7 to 10
    std::uint8_t faultMode;              // configuration entry 57
    std::vector<std::string> listed;
  };
  // Bits are numbered across the words: word 7 holds faults 0-15, word 8 holds 16-31 and so on, so
  // {0x8000, 1, 2, 1} gives 15, 16, 33 and 48. Word 10 counts only with entry 57 at 128: with 0,
  // its 0xFFFF lists nothing, and an empty list shows "T171".
  const Case cases[] = {
      {{0, 0, 0, 0}, 128, {"T171"}},
      {{0x0005, 0, 0, 0}, 0, {"F0", "F2"}},
      {{0, 0, 0, 0xFFFF}, 0, {"T171"}},
      {{0x8000, 0x0001, 0x0002, 0x0001}, 128, {"F15", "F16", "F33", "F48"}},
      {{0, 0, 0, 0x8001}, 128, {"F48", "F63"}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) ecu.table[7 + i] = c.words[i];
    ecu.config[57] = c.faultMode;
    open();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(lines(), c.listed) << c.words[0] << " " << c.words[3];
    // Reading again lists each fault once.
    open();
    EXPECT_EQ(lines(), c.listed) << c.words[0] << " " << c.words[3];
    EXPECT_EQ(tool.linkState.CommMode, kModeLive);
  }
}

TEST_F(Faults, AFaultWithoutTextIsNamedByItsNumber) {
  // With its text empty, fault 2 is listed as message T169 followed by the fault's number.
  tool.lang.FaultTexts[2] = "";
  ecu.table[7] = 0x0005;
  open();
  EXPECT_EQ(lines(), (std::vector<std::string>{"F0", "T169 2"}));
}

TEST_F(Faults, DeletingSaysInTheListWhetherTheEcuClearedTheFaults) {
  ecu.table[7] = 0x0005;
  open();
  // Drains the commands recorded so far, so the later check sees only the delete frame.
  ecuCommands();
  click(w.Command1);
  EXPECT_EQ(task(), 115);
  EXPECT_EQ(lines().size(), 2u);  // nothing happens before the next frame
  waitFrames(1);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(w.text(), "T170");
  EXPECT_EQ(ecuCommands(), (std::vector<Frame>{kDeleteFaults}));
  EXPECT_EQ(ecu.table[7], 0);
  // Two frames later the cleared table has been read back, so the clear counts as confirmed and
  // FaultClearUnconfirmed stays 0.
  waitFrames(2);
  EXPECT_EQ(w.text(), "T171");
  EXPECT_EQ(lines(), (std::vector<std::string>{"T171"}));
  EXPECT_EQ(tool.service.FaultClearUnconfirmed, 0);

  // An ECU that keeps its faults never confirms.
  ecu.table[8] = 0x0001;
  open();
  // Each frame still runs the live calculation and counts itself, but 10 ms later it sets fault 16
  // again, as an ECU that never clears would.
  tool.link.liveCycle = [this] {
    tool.liveCycle.calcul();
    ++framesSeen;
    loop.scheduleIn(10 * platform::kMillisecond, [this] { ecu.table[8] = 0x0001; });
  };
  click(w.Command1);
  waitFrames(4);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(w.text(), "T170");
  // The list says so itself once the ECU has had time to clear them.
  waitFrames(10);
  // Fourteen frames after the click the list names the unconfirmed clear (T282 with 1) and the
  // fault still set; ten more frames add no second copy.
  EXPECT_EQ(lines(), (std::vector<std::string>{"T282 1", "F16"}));
  EXPECT_EQ(tool.service.FaultClearUnconfirmed, 1);
  waitFrames(10);
  EXPECT_EQ(lines(), (std::vector<std::string>{"T282 1", "F16"}));
}

TEST_F(Faults, DeletingWaitsForTheStreamAndForNoOtherTask) {
  ecu.table[7] = 0x0001;
  open();
  // A busy task 220 is left in place, and with the stream stopped no delete task is queued either.
  task() = 220;
  click(w.Command1);
  EXPECT_EQ(task(), 220);
  task() = 0;
  tool.linkState.CommMode = kModeStopped;
  click(w.Command1);
  EXPECT_EQ(task(), 0);
}

TEST_F(Faults, TheWindowClosesWithItsLinesAndFollowsTheMainWindow) {
  ecu.table[7] = 0x0002;
  open();
  click(w.Command2);
  EXPECT_FALSE(w.visible());
  EXPECT_EQ(lines(), (std::vector<std::string>{"F1"}));
  EXPECT_TRUE(w.enabled());
  // The window is disabled only while the prompt is shown.
  tool.prompt.show();
  EXPECT_FALSE(w.enabled());
  tool.prompt.hide();
  EXPECT_TRUE(w.enabled());
}

TEST_F(Faults, AFailedReadOpensNoWindow) {
  // Eight unanswered block requests make the read fail, and form2's Command4 is shown instead of
  // the window.
  ecu.faults.unansweredBlockRequests = {1, 2, 3, 4, 5, 6, 7, 8};
  click(f.Command71);
  EXPECT_FALSE(w.visible());
  EXPECT_TRUE(tool.forms.form2.Command4.visible());
}
