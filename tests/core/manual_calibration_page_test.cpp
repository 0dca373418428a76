#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calibration/data_table.h"
#include "calibration/time_text.h"
#include "common/numeric.h"
#include "config/config_codecs.h"
#include "ecusim/table_words.h"
#include "support/calibration_stream.h"

namespace {

constexpr std::uint8_t kBank1Gain = 0x2A, kBank1Offset = 0x60, kBank2Gain = 0x28,
                       kBank2Offset = 0x5E;

bool isValueFrame(const frames::Frame& f) {
  return f[1] == kBank1Gain || f[1] == kBank1Offset || f[1] == kBank2Gain || f[1] == kBank2Offset;
}

// "MANUEL AYAR" on the simulated car.
class ManualCalibration : public CalibrationStream {
 protected:
  explicit ManualCalibration(ecusim::EngineSettings car = quietCar()) : CalibrationStream(car) {
    f.Command10.setVisible(true);
  }

  // Opens the page without waiting for a frame.
  void clickOpen() {
    loop.run([&] { f.Command10.click(); });
  }
  // Opens the page and lets the opening's four value frames go out.
  void open() {
    clickOpen();
    waitFrames(30);
  }
  void slide(form::HScrollBar& s, int position) {
    loop.run([&] { s.setValue(position); });
  }
  void type(form::TextBox& box, const std::string& text) {
    loop.run([&] {
      box.setText(text);
      box.lostFocus();
    });
  }
  // The value frames among the frames sent since the last look.
  std::vector<frames::Frame> valueFramesSent() {
    std::vector<frames::Frame> sent = commandsSent();
    std::erase_if(sent, [](const frames::Frame& fr) { return !isValueFrame(fr); });
    return sent;
  }
  void twoBanks() { ecu.config[config::OptionBitsC] = 0x10; }
};

}  // namespace

TEST_F(ManualCalibration, OpeningSendsBothBanksOnePerFrameAndRunsTheWindow) {
  twoBanks();
  clickOpen();
  port.clearTrace();
  EXPECT_TRUE(f.Frame11.visible());
  EXPECT_TRUE(f.Frame30[0].visible());
  ASSERT_TRUE(runUntil([&] { return task() == task::kManualRunning; }, 50));
  std::vector<std::uint8_t> order;
  for (int i = 0; i < 6; ++i) {
    const auto sent = valueFramesSent();
    EXPECT_LE(sent.size(), 1u) << "one value per frame";
    for (const frames::Frame& fr : sent) order.push_back(fr[1]);
    waitFrames(1);
  }
  EXPECT_EQ(order, (std::vector<std::uint8_t>{kBank2Gain, kBank2Offset, kBank1Gain, kBank1Offset}));
  // What the sliders show is what the ECU holds.
  EXPECT_EQ(f.HScroll1[0].value(), std::lround(ecusim::gainOfWord(ecu.table[3]) * 100));
  EXPECT_EQ(f.HScroll1[1].value(), std::lround(ecusim::gainOfWord(ecu.table[15]) * 100));
  EXPECT_EQ(s.CalibrationChanged, 0);
}

TEST_F(ManualCalibration, TheWindowCountsAllTwentySlotsBeforeItIsFull) {
  clickOpen();
  ASSERT_TRUE(runUntil([&] { return task() == task::kManualRunning; }, 50));
  const double petrolTime = tool.calibrationCycle.reading().PetrolTimeMs;
  // The frame that came after the task started has filled the first slot.
  for (int frame = 2; frame <= 20; ++frame) {
    waitFrames(1);
    EXPECT_EQ(f.Command63.enabled(), frame == 20) << frame;
    if (s.DisplayPhase != 0) continue;
    // Slots not filled in this visit still count, as zeros in a fresh run.
    EXPECT_NEAR(numeric::val(f.Text21[0].text()), petrolTime * frame / 20, 0.011) << frame;
  }
}

TEST_F(ManualCalibration, GainMovesKeepTheIdleGasTimeOrAreRefused) {
  struct Case {
    int slider;
    bool taken;
    double offset;  // what the tool keeps and the ECU gets
  };
  const Case cases[] = {{125, true, 0.9}, {25, true, -5.5}, {20, false, 0.7}};
  open();
  for (const Case& c : cases) {
    v.RefGain = 1.0;
    v.RefOffset = 0.5;
    v.IdlePetrolTime = 2.5;
    v.GasGain = 1.1;
    v.GasOffset = 0.7;
    s.GainBefore = 1.1;
    s.OffsetBefore = 0.7;
    s.CalibrationChanged = 0;
    slide(f.HScroll1[0], c.slider);
    waitFrames(3);
    const double gain = c.taken ? c.slider / 100.0 : 1.1;
    EXPECT_DOUBLE_EQ(v.GasGain, gain) << c.slider;
    EXPECT_DOUBLE_EQ(v.GasOffset, c.offset) << c.slider;
    EXPECT_EQ(f.HScroll1[0].value(), std::lround(gain * 100)) << c.slider;
    EXPECT_EQ(f.HScroll2[0].value(), std::lround(c.offset * 100)) << c.slider;
    EXPECT_EQ(f.Text20[4].text(), numeric::str(c.offset)) << c.slider;
    EXPECT_EQ(s.CalibrationChanged, c.taken ? 1 : 0) << c.slider;
    // Refused or not, the ECU holds what the tool shows.
    EXPECT_NEAR(ecusim::gainOfWord(ecu.table[3]), gain, 1e-4) << c.slider;
    EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), c.offset, 1e-3) << c.slider;
  }
}

TEST_F(ManualCalibration, AnOffsetMoveMovesThePivotOfLaterGainMoves) {
  open();
  v.RefGain = 1.0;
  v.RefOffset = 0.5;
  v.IdlePetrolTime = 2.5;
  v.GasGain = 1.0;
  slide(f.HScroll2[0], 100);
  waitFrames(2);
  EXPECT_DOUBLE_EQ(v.RefOffset, 1.0);
  EXPECT_DOUBLE_EQ(v.RefGain, 1.0);
  slide(f.HScroll1[0], 150);
  waitFrames(3);
  // The idle gas-side time of the new offset, (2.5 - 1.0) x 1.0, is kept.
  EXPECT_NEAR((v.IdlePetrolTime - v.GasOffset) * v.GasGain, 1.5, 0.01);
  EXPECT_DOUBLE_EQ(v.GasOffset, 1.5);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), 1.5, 1e-3);
}

TEST_F(ManualCalibration, MovesDuringPendingFramesAreTakenAfterThemInOrder) {
  open();
  commandsSent();
  loop.run([&] {
    f.HScroll1[0].setValue(f.HScroll1[0].value() + 10);
    // The gain's two frames are pending: this move waits for them.
    f.HScroll2[0].setValue(f.HScroll2[0].value() - 20);
  });
  waitFrames(5);
  const auto sent = valueFramesSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0][1], kBank1Gain);
  EXPECT_EQ(sent[1][1], kBank1Offset);
  EXPECT_EQ(sent[2][1], kBank1Offset);
  EXPECT_DOUBLE_EQ(v.GasOffset, f.HScroll2[0].value() / 100.0);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), v.GasOffset, 1e-3);
}

// A value whose frame the port refused stays pending and goes out with a
// later frame: the ECU ends with what the slider shows.
TEST_F(ManualCalibration, AValueThePortRefusedGoesOutWithALaterFrame) {
  open();
  commandsSent();
  port.setWritesRefused(true);
  slide(f.HScroll2[0], f.HScroll2[0].value() - 20);
  waitFrames(3);
  EXPECT_TRUE(valueFramesSent().empty());
  port.setWritesRefused(false);
  waitFrames(3);
  const auto sent = valueFramesSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][1], kBank1Offset);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), f.HScroll2[0].value() / 100.0, 1e-3);
}

TEST_F(ManualCalibration, AReopenedPageShowsNothingUntilTheFirstFrame) {
  open();
  ASSERT_TRUE(runUntil([&] { return f.Text21[0].text() != " " && f.Text21[1].text() != " "; }, 50));
  click(f.Command29);
  loop.runForMs(1500);
  f.Command10.setVisible(true);
  clickOpen();
  for (int i : f.Text21.indices()) EXPECT_EQ(f.Text21[i].text(), " ") << i;
  EXPECT_TRUE(runUntil([&] { return f.Text21[6].text() != " "; }, 50));
}

TEST_F(ManualCalibration, LeavingSendsPendingValuesBeforeGoingBackToPetrol) {
  open();
  commandsSent();
  slide(f.HScroll1[0], f.HScroll1[0].value() + 10);
  click(f.Command29);
  waitFrames(6);
  const auto sent = commandsSent();
  const auto toPetrol = std::ranges::find(sent, frames::kToPetrol);
  ASSERT_NE(toPetrol, sent.end());
  EXPECT_EQ(std::count_if(sent.begin(), toPetrol, isValueFrame), 2);
  EXPECT_EQ(std::count_if(toPetrol, sent.end(), isValueFrame), 0);
  EXPECT_TRUE(f.Frame2.visible()) << "a changed calibration opens the file page";
}

// The engine stopped, a gain moved, then "ÇIKIŞ": the ECU gets what the
// page shows before the stream stops, and the road page that opens next
// sends nothing left over from it.
TEST_F(ManualCalibration, LeavingWithTheEngineOffSendsWhatWasSetAndLeavesNothingPending) {
  open();
  ecu.engine->settings.keyOnAt.reset();
  waitFrames(3);
  slide(f.HScroll1[0], 125);
  ASSERT_DOUBLE_EQ(v.GasGain, 1.25);
  click(f.Command29);
  loop.runForMs(1500);
  EXPECT_FALSE(ecu.streaming());
  EXPECT_FALSE(tool.manualSends.pending());
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[3]), v.GasGain, 1e-3);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), v.GasOffset, 1e-3);

  ecu.engine->settings.keyOnAt = loop.now();
  commandsSent();
  f.Command11.setVisible(true);
  loop.run([&] { f.Command11.click(); });
  waitFrames(10);
  EXPECT_EQ(task(), task::kRoadRunning);
  EXPECT_TRUE(valueFramesSent().empty());
  EXPECT_EQ(s.OffsetSendPending, 0);
}

TEST_F(ManualCalibration, LeavingBeforeTheFirstValuesCancelsThem) {
  clickOpen();
  click(f.Command29);
  loop.runForMs(2000);
  EXPECT_TRUE(valueFramesSent().empty());
  EXPECT_FALSE(f.Timer2.enabled());
}

TEST_F(ManualCalibration, TypedIdleTimesAreTakenByTheirSecondCharacter) {
  struct Case {
    const char* text;
    double value;
    bool changed;
  };
  const Case cases[] = {{"3.10", 3.1, true},   {"10.5", 3.1, false}, {"2,45", 2.45, true},
                        {"2.45", 2.45, false}, {"0", 2.45, false},   {"40.0", 2.45, false}};
  open();
  for (const Case& c : cases) {
    s.CalibrationChanged = 0;
    type(f.Text20[2], c.text);
    EXPECT_DOUBLE_EQ(v.IdlePetrolTime, c.value) << c.text;
    EXPECT_EQ(s.CalibrationChanged, c.changed ? 1 : 0) << c.text;
  }
  type(f.Text20[7], "1,5");
  EXPECT_DOUBLE_EQ(v.IdlePetrolTime2, 1.5);
  type(f.Text20[7], "abc");
  EXPECT_EQ(f.Text20[7].text(), numeric::str(1.5)) << "a text not taken is put back";
}

TEST_F(ManualCalibration, TheSecondBankShowsOnlyOnTwoBankEngines) {
  for (bool two : {false, true}) {
    ecu.config[config::OptionBitsC] = two ? 0x10 : 0;
    open();
    EXPECT_EQ(f.Frame30[1].visible(), two);
    EXPECT_EQ(f.Text21[9].visible(), two);
    EXPECT_EQ(f.Label40[1].visible(), two) << "its unit goes with it";
    EXPECT_EQ(f.Label54[4].text(), two ? "M1" : "M");
    click(f.Command29);
    loop.runForMs(1000);
  }
}

TEST_F(ManualCalibration, ABank2GainMoveKeepsItsOwnIdleGasTime) {
  twoBanks();
  ecu.table[data_table::IdlePetrolTime2] = data_table::idleTimeWord(3.0);
  ecu.table[data_table::GasGain2] = data_table::gainWord(1.0);
  ecu.table[data_table::GasOffset2] = data_table::signedWord(1.0, 2000);
  open();
  slide(f.HScroll1[1], 80);
  waitFrames(3);
  EXPECT_DOUBLE_EQ(v.GasGain2, 0.8);
  EXPECT_DOUBLE_EQ(v.GasOffset2, 0.5);  // (3.0 - 0.5) x 0.8 = (3.0 - 1.0) x 1.0
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[15]), 0.8, 1e-4);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[17]), 0.5, 1e-3);
  // The pivot stays where it was taken: moves out and back end on the
  // offset they started from, however often the shown offset was rounded.
  for (int i = 0; i < 3; ++i)
    for (const int position : {300, 100}) {
      slide(f.HScroll1[1], position);
      waitFrames(3);
    }
  EXPECT_DOUBLE_EQ(v.GasGain2, 1.0);
  EXPECT_DOUBLE_EQ(v.GasOffset2, 1.0);
}

// A car whose ECU starts with too high a gain, the idle kept right by the
// offset: the fitter takes the reference on petrol under load, switches to
// gas and follows the verdicts with the gain slider.
class ManualSession : public ManualCalibration {
 protected:
  ManualSession() : ManualCalibration(car()) {}
  static ecusim::EngineSettings car() {
    ecusim::EngineSettings e = quietCar();
    e.truth = {ecusim::BankTruth{1.0, 0.5}, ecusim::BankTruth{1.0, 0.5}};
    return e;
  }
};

TEST_F(ManualSession, FollowingTheVerdictsBringsTheGainIntoTheBand) {
  using data_table::gainWord;
  const double idle = 3.0;
  const double wrongGain = 1.4;
  const double keepsIdle = idle - (idle - 0.5) * 1.0 / wrongGain;
  ecu.table[data_table::RefGain] = gainWord(1.0);
  ecu.table[data_table::RefOffset] = data_table::signedWord(0.5, 2000);
  ecu.table[data_table::IdlePetrolTime] = data_table::idleTimeWord(idle);
  ecu.table[data_table::GasGain] = gainWord(wrongGain);
  ecu.table[data_table::GasOffset] = data_table::signedWord(keepsIdle, 2000);
  ecu.engine->settings.load = 0.5;
  open();
  waitFrames(25);
  ASSERT_TRUE(f.Command63.enabled());
  click(f.Command63);  // to gas
  waitFrames(25);
  std::string verdict;
  for (int move = 0; move < 30; ++move) {
    verdict = f.Text21[8].text();
    if (verdict == "M27") break;
    ASSERT_TRUE(verdict == "M25" || verdict == "M26") << verdict;
    // More petrol on gas than expected: the gas is lean, more gain.
    slide(f.HScroll1[0], f.HScroll1[0].value() + (verdict == "M25" ? 2 : -2));
    waitFrames(25);
  }
  EXPECT_EQ(verdict, "M27");
  EXPECT_LT(ecusim::gainOfWord(ecu.table[3]), wrongGain);
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[3]), 1.0, 0.1);
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[3]), v.GasGain, 1e-4);
}
