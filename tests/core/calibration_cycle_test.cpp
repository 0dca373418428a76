/*
 * Tests the calibration screen's per-frame cycle on a simulated ECU with its engine model removed,
 * so each frame carries exactly the live values the test writes. The fixture helpers put a petrol
 * time into the frame and make the model predict a fixed time. The tests cover what opening the
 * screen shows, the display's edge cases, the averaging ring and its reset, the error verdicts,
 * offset and gain corrections with the frames they send, the switch button, and the leaving
 * sequence.
 */
#include <gtest/gtest.h>

#include "support/calibration_stream.h"

using namespace frames;
using form::Color;
using namespace form::palette;

namespace {

// The calibration screen on an ECU whose frames carry what the test sets.
class CalibrationCycle : public CalibrationStream {
 protected:
  CalibrationCycle() {
    ecu.engine.reset();
    ecu.live.modeFlags = 0x00;  // on gas
    open();
  }
  // Petrol time in ms as the frame carries it.
  void petrolTime(double ms) { ecu.live.petrolTime1 = static_cast<std::uint16_t>(ms * 2000); }
  // A model that predicts `ms` for the frames' MAP and speed.
  void modelPredicts(double ms) {
    // With Kmap 0, the prediction is Omap whatever the MAP.
    v.Kmap = 0;
    v.Omap = ms;
  }
};

}  // namespace

TEST_F(CalibrationCycle, OpeningReadsTheEcuAndStartsTheStreamOnTheReadyScreen) {
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The message text and the title are compared exactly as they are shown, padding included.
  EXPECT_EQ(dialogs.messages[0].text, std::string(10, ' ') + "M0" + std::string(13, ' '));
  EXPECT_EQ(dialogs.messages[0].title, " TAVREN ");
  EXPECT_TRUE(f.Frame11.visible());
  EXPECT_FALSE(f.Command1.visible());
  EXPECT_EQ(tool.linkState.CommMode, kModeCalibration);
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(f.Label3.text(), "M14");
  EXPECT_TRUE(f.Command60.enabled());
  EXPECT_FALSE(f.Command61.enabled());
  EXPECT_FALSE(f.Command63.enabled());
  EXPECT_EQ(v.GasGain, 1.2);              // the ECU's stored values
  EXPECT_EQ(f.Text21[6].text(), " 799");  // 3750000 / 4688, truncated
  EXPECT_EQ(f.Text21[0].text(), " 3.00");
  EXPECT_EQ(f.Text21[1].text(), " 350");
  EXPECT_EQ(f.Command63.text(), "M19");
}

TEST_F(CalibrationCycle, EngineSpeedAndMapEdges) {
  // A period of 0 stands for 1000 rpm.
  ecu.live.rpmPeriod = 0;
  waitFrames(4);
  EXPECT_EQ(f.Text21[6].text(), " 1000");
  // MAP exactly 200 mbar: no MAP shown, but the pressure difference is.
  ecu.live.mapHigh = 10;
  ecu.live.mapLow = 128;
  // The MAP bytes give exactly 200 mbar. At that value the MAP box shows dashes, while the
  // pressure-difference box still shows 1150.
  waitFrames(4);
  EXPECT_EQ(tool.calibrationCycle.reading().MapMbar, 200);
  EXPECT_EQ(f.Text21[1].text(), "-----");
  EXPECT_EQ(f.Text21[3].text(), " 1150");
  // 49343 is the stopped engine: nothing else of the frame is shown.
  ecu.live.rpmPeriod = 49343;
  ecu.live.waterTempRaw = 120;
  waitFrames(2);
  EXPECT_EQ(f.Text21[6].text(), "C.OFF");
  EXPECT_EQ(f.Text21[7].text(), " 80");
}

TEST_F(CalibrationCycle, RingMeansOverTheLastGasFramesEmptiedByAPetrolFrame) {
  s.AveragingOn = 1;
  modelPredicts(3);
  // The ring holds 20 gas frames. At k = 5 it is not yet full, so the mean covers five values. At
  // k = 21 the first value has dropped out, giving (2 + … + 21) / 20 = 11.5.
  for (int k = 1; k <= 21; ++k) {
    petrolTime(k);
    waitFrames(1);
    if (k == 5) {
      EXPECT_DOUBLE_EQ(s.AvgPetrolTime, 3);  // (1 + ... + 5) / 5
    }
  }
  EXPECT_DOUBLE_EQ(s.AvgPetrolTime, 11.5);  // frames 2 to 21
  // One petrol frame (mode flags 0x20) empties the ring, so the next gas frame's mean is its own
  // 4.
  ecu.live.modeFlags = 0x20;
  waitFrames(1);
  ecu.live.modeFlags = 0x00;
  petrolTime(4);
  waitFrames(1);
  EXPECT_DOUBLE_EQ(s.AvgPetrolTime, 4);
  EXPECT_EQ(f.Command63.backColor(), Color::palette(kLightGreen));
}

TEST_F(CalibrationCycle, ErrorVerdictsAndTheirBoxes) {
  s.AveragingOn = 1;
  struct Case {
    double model, actual;
    const char* percent;
    int fore;
    const char* verdict;
  };
  // The percent is (model − actual) / model × 100. For example, (3.125 − 3) / 3.125 = 4 is inside
  // the threshold and shows green, (3.2 − 3) / 3.2 = 6.25 shows red, and (2.8 − 3) / 2.8 = −7.14
  // shows red.
  const Case cases[] = {{3.125, 3.0, " 4", kLightGreen, "M27"},  // the threshold is inside
                        {3.2, 3.0, " 6.25", kLightRed, "M26"},
                        {2.8, 3.0, "-7.14", kLightRed, "M25"},
                        {0, 3.0, "-----", kLightRed, " "}};  // no divisor: nothing to say
  for (const Case& c : cases) {
    modelPredicts(c.model);
    petrolTime(c.actual);
    // A petrol frame followed by a gas frame leaves the ring holding only the new value.
    ecu.live.modeFlags = 0x20;  // a fresh ring
    waitFrames(1);
    ecu.live.modeFlags = 0x00;
    waitFrames(1);
    EXPECT_EQ(f.Text21[2].text(), c.percent) << c.model;
    EXPECT_EQ(f.Text21[2].foreColor(), Color::palette(c.fore)) << c.model;
    EXPECT_EQ(f.Text21[8].text(), c.verdict) << c.model;
  }
}

TEST_F(CalibrationCycle, OffsetCorrectionsAddTheWholeErrorTwiceThenKpTimesIt) {
  v.GasOffset = 0;
  s.OffsetBefore = 0.5;
  s.AveragingOn = 1;
  s.CorrectionMode = CalibrationState::OffsetCorrection;
  modelPredicts(3.1);
  petrolTime(3.0);
  commandsSent();
  // One correction every 30 frames with error 0.1: the first two add the whole error, and the
  // third adds less, under Kp.
  const double expected[] = {0.1, 0.2, 0.27};
  for (double q : expected) {
    waitFrames(30);
    EXPECT_NEAR(v.GasOffset, q, 1e-9);
  }
  EXPECT_EQ(f.Text20[4].text(), " 0.27");
  EXPECT_EQ(f.Text21[4].text(), " 23");  // (0.5 - 0.27) / 0.5 x 50
  const auto sent = commandsSent();
  // Exactly one offset frame is sent per correction.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], (Frame{0x1C, 0x63, 0x02}));  // 0.27 ms = 540
  EXPECT_EQ(ecu.table[4], 540);
}

TEST_F(CalibrationCycle, GainCorrectionSendsGainThenOffsetWithTheNextFrame) {
  v.GasGain = 1.0;
  v.IdlePetrolTime = 3.0;
  v.IdleGasTime = 3.5;  // Q = 3 - 3.5 / M
  s.GainBefore = 1.0;
  s.AveragingOn = 1;
  s.CorrectionMode = CalibrationState::GainCorrection;
  modelPredicts(3.0);
  petrolTime(3.0);  // no error: M stays 1.0, Q becomes -0.5
  // The correction falls on frame 30. The gain frame goes out on that frame and the offset frame
  // on the next, then ECU words 3 and 4 hold them.
  waitFrames(29);
  commandsSent();
  waitFrames(1);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{{0x00, 0x2C, 0x40}}));
  waitFrames(1);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{{0x18, 0x63, 0xFC}}));
  EXPECT_EQ(ecu.table[3], 16384);
  EXPECT_EQ(ecu.table[4], 64536);
}

TEST_F(CalibrationCycle, SwitchButtonSendsTheSwitchAndRestoresTheTask) {
  f.Command63.setEnabled(true);
  ecu.live.modeFlags = 0x20;
  waitFrames(1);
  // A petrol frame labels the button with M20.
  EXPECT_EQ(f.Command63.text(), "M20");
  // Set to an arbitrary task to show that the switch puts back whatever task it found.
  task() = 7;
  commandsSent();
  click(f.Command63);
  EXPECT_FALSE(f.Command63.enabled());
  EXPECT_EQ(task(), task::kAllToGas);
  // The switch frame goes out a frame later, and only then are the task and the button restored.
  waitFrames(1);
  EXPECT_EQ(commandsSent(), (std::vector<Frame>{kToGas}));
  EXPECT_EQ(task(), 7);
  EXPECT_TRUE(f.Command63.enabled());
}

TEST_F(CalibrationCycle, LeavingRunsTheSequenceOnePerFrameAndOpensTheFilePageAfterACalibration) {
  struct Case {
    std::uint8_t changed;
    bool filePage;
  };
  // The file page and the calibrationLeft callback appear only when CalibrationChanged is set.
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    int left = 0;
    tool.calibrationScreen.calibrationLeft = [&](restore::Reason) { ++left; };
    if (!f.Frame11.visible()) open();
    s.CalibrationChanged = c.changed;
    // The engine is off: stopping and restoring need no engine.
    ecu.live.rpmPeriod = 50000;
    waitFrames(1);
    commandsSent();
    click(f.Command29);
    EXPECT_FALSE(f.Frame11.visible());
    EXPECT_EQ(f.Frame2.visible(), c.filePage);
    EXPECT_EQ(f.Command1.visible(), !c.filePage);
    EXPECT_EQ(left, c.filePage ? 1 : 0);
    // The leaving sequence sends one command per frame, then stops the stream and the timer.
    for (const Frame expected : {kToPetrol, ecuCommand(0x0A), ecuCommand(0x00)}) {
      waitFrames(1);
      EXPECT_EQ(commandsSent(), std::vector<Frame>{expected});
    }
    waitFrames(1);
    EXPECT_EQ(commandsSent(), std::vector<Frame>{kStopCalibration});
    EXPECT_FALSE(f.Timer21.enabled());
    EXPECT_FALSE(ecu.streaming());
    // Put back for the next case: the file page is hidden and the running engine's speed period
    // restored.
    f.Frame2.setVisible(false);
    ecu.live.rpmPeriod = 4688;
  }
}
