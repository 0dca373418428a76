/*
 * Checks one display step. The fixture encodes simulated live values into a frame body, lets
 * showFrame update the form inside the event loop, and turns its result into a recording line.
 * Message n is set to "M<n>", so a control's text tells which message it shows. Config byte 80
 * acts as the cylinder count, 4 unless a test sets it. The tests then read texts, colours, the
 * correction ring, the blink counter and the graph rows.
 */
#include <gtest/gtest.h>

#include "ecusim/live_values.h"
#include "live/recording.h"
#include "support/sim_fixture.h"

namespace {

using form::Color;
using namespace form::palette;

// The display steps on a frame made from raw live values.
class LiveDisplayTest : public SimFixture {
 protected:
  LiveDisplayTest() {
    for (int n = 0; n < LanguageState::kMessageCount; ++n)
      tool.lang.MessageTable[n] = "M" + std::to_string(n);
    // Four cylinders is the default; the cylinder test sets this byte itself.
    tool.configState.ConfigBlock[80] = 4;
  }
  void show() {
    const auto body = ecusim::encodeLiveBody(values);
    // The body is copied from raw[1] onward, so raw[0] keeps its value.
    std::copy(body.begin(), body.end(), tool.frame.raw.begin() + 1);
    loop.run([&] { line = live::recordingLine(0, tool.liveCycle.showFrame()); });
  }
  // Value i of the last frame as a recording keeps it: RPM (or "C.OFF"),
  // TonP, TonG, MAP, P1, DeltaP, lambda, coolant, gas temperature, battery,
  // correction %.
  const FieldItem& recorded(int i) const { return line[i < 10 ? i + 1 : 12]; }
  // Item 11 of the line holds the fuel word; items 1 to 10 and 12 are read through recorded.
  const std::string& fuelWord() const { return std::get<std::string>(line[11]); }
  // Clearing modeFlags means gas, since 0x20 means petrol. Times are stored as ms × 2000 counts,
  // so 3.0 ms becomes 6000.
  void onGas(double petrolMs, double gasMs) {
    values.modeFlags = 0;
    values.petrolTime1 = static_cast<std::uint16_t>(petrolMs * 2000);
    values.gasTime1 = static_cast<std::uint16_t>(gasMs * 2000);
  }

  ecusim::LiveValues values;
  form::Form1& f = tool.forms.form1;
  LiveState& s = tool.live;
  std::vector<FieldItem> line;
};

}  // namespace

// On petrol, the gas box and the recorded TonG are blank or zero, and the fuel button shows red
// M20. The ring gets −15 while TonP still shows 3.00 from the default values.
TEST_F(LiveDisplayTest, OnPetrolTheGasBoxIsBlankAndTheCorrectionIsMinusFifteen) {
  values.modeFlags = 0x20;
  values.gasTime1 = 7000;
  show();
  EXPECT_EQ(f.Text6[2].text(), "   ");
  EXPECT_FALSE(f.Text6[2].enabled());
  EXPECT_EQ(std::get<double>(recorded(2)), 0);
  EXPECT_EQ(f.Command54.text(), "M20");
  EXPECT_EQ(f.Command54.backColor(), Color::palette(kLightRed));
  EXPECT_EQ(fuelWord(), "M20");
  EXPECT_EQ(f.Text6[10].text(), "---------");
  EXPECT_EQ(s.CorrectionRing[0], -15);
  EXPECT_EQ(f.Text6[1].text(), " 3.00");
}

TEST_F(LiveDisplayTest, NozzleCorrectionPicksItsTextAndFillsTheRing) {
  struct Case {
    double gasMs;
    const char* text;
    float percent;
  };
  // With petrol at 3.0 ms, the correction is (gas − petrol) / petrol × 100: 3.6 gives 20, 3.1
  // gives 3.33 and 4.5 gives 50. Each case picks its own message, and every frame fills the next
  // ring entry.
  const Case cases[] = {{3.6, "M27", 20}, {3.1, "M71", 3.33333f}, {4.5, "M70", 50}};
  int index = 0;
  for (const Case& c : cases) {
    onGas(3.0, c.gasMs);
    show();
    EXPECT_EQ(f.Text6[10].text(), c.text) << c.gasMs;
    EXPECT_NEAR(s.CorrectionRing[index++], c.percent, 1e-3) << c.gasMs;
    EXPECT_TRUE(f.Text6[2].enabled());
    EXPECT_EQ(f.Command54.text(), "M19");
    EXPECT_EQ(f.Command54.backColor(), Color::palette(kLightGreen));
  }
  // The recorded correction is the rounded mean of the six ring entries.
  EXPECT_EQ(std::get<double>(recorded(10)), 12);  // (20 + 3.33 + 50) / 6
  // A correction above 60 enters the ring as 60.
  onGas(3.0, 9.0);
  show();
  EXPECT_EQ(s.CorrectionRing[3], 60);
}

TEST_F(LiveDisplayTest, CylinderCountBlanksTheBoxesOfMissingInjectors) {
  struct Case {
    int cylinders;
    std::vector<int> blank, shown;
  };
  // With 4 cylinders, boxes 2, 13, 14 and 15 are blank. With 6, only 14 and 15 are blank, and with
  // 8 none are. The boxes shown carry 3.00.
  const Case cases[] = {{4, {2, 13, 14, 15}, {10, 11, 12}},
                        {6, {14, 15}, {10, 11, 12, 2, 13}},
                        {8, {}, {10, 11, 12, 2, 13, 14, 15}}};
  for (const Case& c : cases) {
    tool.configState.ConfigBlock[80] = c.cylinders;
    show();
    for (int box : c.blank) EXPECT_EQ(f.Text1[box].text(), " ") << c.cylinders << " " << box;
    for (int box : c.shown) EXPECT_EQ(f.Text1[box].text(), " 3.00") << c.cylinders << " " << box;
  }
}

// With one faulty sensor the coolant box alternates every four frames. A second faulty sensor
// speeds the same counter up to every two frames. When both are good again, the box is black and
// shows coolantC(88) = 80.
TEST_F(LiveDisplayTest, FaultySensorsBlinkOnOneSharedCounter) {
  values.waterTempRaw = 254;
  std::string seen;
  for (int frame = 0; frame < 16; ++frame) {
    show();
    seen += f.Text6[7].backColor() == Color::palette(kYellow) ? 'Y' : 'B';
  }
  EXPECT_EQ(seen, "BBBBYYYYBBBBYYYY");

  values.gasTempRaw = 10;  // a second faulty sensor
  s.BlinkCounter = 0;
  seen.clear();
  for (int frame = 0; frame < 8; ++frame) {
    show();
    seen += f.Text6[7].backColor() == Color::palette(kYellow) ? 'Y' : 'B';
  }
  EXPECT_EQ(seen, "BBYYBBYY");
  values.waterTempRaw = 88;
  values.gasTempRaw = 139;
  show();
  EXPECT_EQ(f.Text6[7].backColor(), Color::palette(kBlack));
  EXPECT_EQ(f.Text6[7].text(), " 80");
}

TEST_F(LiveDisplayTest, RpmFactorNoSignalAndEngineStopped) {
  // 3,750,000 / 4166 = 900.1 gives 900, and the used scale of 2 doubles it to 1800 in both boxes
  // and in the recording.
  values.rpmPeriod = 4166;  // 900 RPM
  tool.lambda.RpmScaleUsed = 1;
  tool.lambda.RpmScale = 2;
  show();
  EXPECT_EQ(f.Text6[0].text(), " 1800");
  EXPECT_EQ(f.Text5[0].text(), " 1800");
  EXPECT_EQ(std::get<double>(recorded(0)), 1800);
  EXPECT_FALSE(f.Label15[1].visible());

  // With the signal wired but its status bit missing, both boxes read red "N.C.", label M67 shows,
  // and the recording keeps 1800.
  tool.configState.OptionFlags2[1] = 1;  // signal wired ...
  values.statusFlags = 0;                // ... but absent
  values.rpmPeriod = 3750;
  show();
  EXPECT_EQ(f.Text6[0].text(), " N.C. ");
  EXPECT_EQ(f.Text5[0].text(), " N.C. ");
  EXPECT_EQ(f.Text6[0].foreColor(), Color::palette(kLightRed));
  EXPECT_TRUE(f.Label15[1].visible());
  EXPECT_EQ(f.Label15[1].text(), "M67");
  EXPECT_EQ(std::get<double>(recorded(0)), 1800);  // keeps its last value

  // Status bit 0x0002 with a period of 50000 (75 RPM) shows green "C.OFF" and hides the label.
  values.statusFlags = 0x0002;
  values.rpmPeriod = 50000;
  show();
  EXPECT_EQ(f.Text6[0].text(), "C.OFF");
  EXPECT_EQ(std::get<std::string>(recorded(0)), "C.OFF");
  EXPECT_EQ(f.Text6[0].foreColor(), Color::palette(kLightGreen));
  EXPECT_FALSE(f.Label15[1].visible());
}

TEST_F(LiveDisplayTest, LampsFollowTheirBits) {
  struct Case {
    std::uint8_t correction;
    std::uint16_t status;
    int tipIn, tipOut, rtp;
  };
  // Tip-in follows correction bits 2 and 3: 0x04 is green, 0x0C is red and 0x08 alone is off.
  // Tip-out follows bits 4 and 5 in the same way. RTP is green for status 0x8002 but black for
  // 0x8082. Text6[16] shows the status in decimal after a space.
  const Case cases[] = {
      {0x00, 0x0002, kBlack, kBlack, kBlack},
      {0x04, 0x8002, kLightGreen, kBlack, kLightGreen},
      {0x0C, 0x8082, kLightRed, kBlack, kBlack},
      {0x08, 0x0002, kBlack, kBlack, kBlack},  // bit 3 alone: off
      {0x10, 0x0002, kBlack, kLightGreen, kBlack},
      {0x30, 0x0002, kBlack, kLightRed, kBlack},
  };
  for (const Case& c : cases) {
    values.correctionFlags = c.correction;
    values.statusFlags = c.status;
    show();
    EXPECT_EQ(f.Text6[11].backColor(), Color::palette(c.tipIn)) << int(c.correction);
    EXPECT_EQ(f.Text6[12].backColor(), Color::palette(c.tipOut)) << int(c.correction);
    EXPECT_EQ(f.Text6[15].backColor(), Color::palette(c.rtp)) << c.status;
    EXPECT_EQ(f.Text6[16].text(), " " + std::to_string(c.status));
  }
}

// The default values give RPM 799, MAP 350, P1 1350 and battery 13.8. Each graph row is 303 minus
// its value scaled, for example 303 − 799 / 20 for RPM.
TEST_F(LiveDisplayTest, ValuesAndGraphRowsOfAnIdleFrame) {
  show();
  EXPECT_EQ(f.Text6[0].text(), " 799");
  EXPECT_EQ(f.Text6[3].text(), " 350");
  EXPECT_EQ(f.Text6[4].text(), " 1350");
  EXPECT_EQ(f.Text6[5].text(), " 1000");
  EXPECT_EQ(f.Text6[8].text(), " 29.9");
  EXPECT_EQ(f.Text6[9].text(), " 13.8");
  EXPECT_EQ(f.Text12[3].text(), "---------");
  EXPECT_EQ(s.GraphY[0], 303 - 799 / 20);
  EXPECT_EQ(s.GraphY[1], 303 - 45);
  EXPECT_EQ(s.GraphY[3], 303 - 350 / 4);
  EXPECT_EQ(s.GraphY[4], 303 - 135);
  EXPECT_EQ(s.GraphY[5], 303 - 150);
  // The OEM lambda option keeps the manifold counts for the lambda page.
  f.Option8[2].setChecked(true);
  show();
  EXPECT_EQ(tool.lambda.OemMapRaw, 420);
  EXPECT_EQ(f.Text12[3].text(), " 510");
}

TEST_F(LiveDisplayTest, GasPressureBlinksOutsideItsLimits) {
  struct Case {
    std::uint16_t raw;  // P1 = raw / 1.692
    int flag9, flag11;
    bool blinks;
  };
  // The lower limit is 500 mbar. Flag 9 sets an upper limit of 2500, and flag 11 sets 4000, which
  // wins when both are on.
  const Case cases[] = {
      {800, 0, 0, true},    // 473 mbar: below 500
      {2284, 0, 0, false},  // 1350 mbar, no upper limit set
      {4400, 1, 0, true},   // 2600 mbar above 2500
      {4400, 1, 1, false},  // the 4000 mbar limit wins
      {6850, 0, 1, true},   // 4048 mbar
  };
  for (const Case& c : cases) {
    values.gasPressureRaw = c.raw;
    tool.configState.OptionFlags[9] = c.flag9;
    tool.configState.OptionFlags[11] = c.flag11;
    s.BlinkCounter = 4;  // the next blink step shows yellow
    show();
    EXPECT_EQ(f.Text6[4].backColor() == Color::palette(kYellow), c.blinks) << c.raw;
  }
}

// While Frame9 is shown and status bit 0x0004 is clear, form2 shows M22 and form1 is disabled.
// Once the bit is set, form2 closes, form1 is enabled again, and fuel level 152 shows as 1 V.
TEST_F(LiveDisplayTest, FuelLevelPageWaitsForTheStatusBit) {
  f.Frame9.setVisible(true);
  values.statusFlags = 0x0002;
  show();
  EXPECT_TRUE(tool.forms.form2.visible());
  EXPECT_EQ(tool.forms.form2.Label1.text(), "M22");
  EXPECT_FALSE(f.enabled());
  values.statusFlags = 0x0006;
  values.fuelLevelRaw = 152;
  show();
  EXPECT_FALSE(tool.forms.form2.visible());
  EXPECT_TRUE(f.enabled());
  EXPECT_EQ(f.Text1[9].text(), " 1");
}
