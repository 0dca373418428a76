/*
 * Tests the data-table word codecs, which scale calibration values into 16-bit words and back, and
 * the encode/decode of a whole Table. It also tests the correction-speed-to-interval mapping. The
 * fixture tests drive the controller-values page on the simulated ECU: its design state, its
 * sliders, how OK parses typed text, and how a read table is shown.
 */
#include <gtest/gtest.h>

#include "calibration/data_table.h"
#include "pages/controller_values_page.h"
#include "support/sim_fixture.h"

using namespace data_table;

TEST(DataTableCodecs, WordsOfTheEdgeValues) {
  struct Case {
    const char* what;
    double word, expected;
  };
  // Negative values wrap into two's complement: -0.5 * 2000 = -1000 gives 65536 - 1000 = 64536.
  // Gains scale by 16384, so 3.95 * 16384 = 64716.8 rounds to 64717. Ties round to even: 0.5
  // becomes 0 and 1.5 becomes 2. A gain beyond a word saturates at 65535.
  for (const Case& c :
       {Case{"RefOffset -0.5", signedWord(-0.5, 2000), 64536},
        Case{"Omap 0.25", omapWord(0.25), 33018}, Case{"Kmap 0.01", kmapWord(0.01), 6553},
        Case{"gain 3.95", gainWord(3.95), 64717}, Case{"gain 0.1", gainWord(0.1), 1638},
        Case{"intercept -50", signedWord(-50, 1), 65486},
        Case{"idle -0.5", idleTimeWord(-0.5), 64536},
        // Idle times are read back without a sign: the whole word holds them.
        Case{"idle 20 (above 16.384)", idleTimeWord(20), 40000},
        Case{"idle 32.767", idleTimeWord(32.767), 65534},
        Case{"offset 0.00025 (tie)", signedWord(0.00025, 2000), 0},
        Case{"offset 0.00075 (tie)", signedWord(0.00075, 2000), 2},
        Case{"gain 5 (beyond a word)", gainWord(5), 65535}})
    EXPECT_EQ(c.word, c.expected) << c.what;
}

TEST(DataTableCodecs, ValuesOfTheEdgeWords) {
  struct Case {
    const char* what;
    double value, expected;
  };
  // Only words above 32768 read as negative: 32769 gives (32769 - 65536) / 2000 = -16.3835. Idle
  // times are unsigned, and 64536 / 2000 = 32.268 is expected as 32.27.
  for (const Case& c :
       {Case{"64536", signedOf(64536, 2000), -0.5},
        Case{"32768 stays positive", signedOf(32768, 2000), 16.384},
        Case{"32769", signedOf(32769, 2000), -16.3835}, Case{"gain 64717", gainOf(64717), 3.95},
        Case{"idle 64536 without sign", idleTimeOf(64536), 32.27},
        Case{"Omap 33018", omapOf(33018), 0.25}, Case{"Kmap 6553", kmapOf(6553), 6553 * 1.526e-6}})
    EXPECT_DOUBLE_EQ(c.value, c.expected) << c.what;
}

TEST(DataTableCodecs, EncodeFillsTheToolsWordsAndKeepsTheEcus) {
  Table t{};
  for (int i = 0; i < 42; ++i) t[i] = 1000 + i;
  CalibrationValues v;
  v.RefGain = 1.2;
  v.RefOffset = -0.5;
  v.IdlePetrolTime = 3;
  v.GasGain = 0.1;
  v.GasOffset = 0.25;
  v.LambdaGainWord = 16384;
  v.IdlePetrolTime2 = 2.5;
  v.GasGain2 = 3.95;
  v.GasOffset2 = -1;
  v.Kmap = 0.01;
  v.Omap = 0.25;
  v.MapSlope = 99.5;
  v.MapIntercept = -50;
  v.DetectionValues[8] = 40000;
  // encode overwrites the tool's words and zeroes the unused slots. Slots 7 to 10, 13, 14 and 16
  // keep their 1000 + i values. MapSlope 99.5 rounds to even 100, and GasOffset2 -1 wraps to
  // 63536.
  encode(v, t);
  const Table expected{19661, 64536, 6000, 1638, 500,   16384, 0,     1007, 1008,  1009, 1010,
                       5000,  0,     1013, 1014, 64717, 1016,  63536, 6553, 33018, 100,  65486,
                       0,     0,     0,    0,    0,     0,     0,     0,    40000, 0,    0,
                       0,     0,     0,    0,    0,     0,     0,     0,    0};
  EXPECT_EQ(t, expected);

  // decode also derives IdleGasTime from the decoded idle time, offset and gain, although the
  // table holds no word for it.
  const CalibrationValues back = decode(t);
  EXPECT_DOUBLE_EQ(back.RefGain, 1.2);
  EXPECT_DOUBLE_EQ(back.RefOffset, -0.5);
  EXPECT_DOUBLE_EQ(back.GasGain2, 3.95);
  EXPECT_DOUBLE_EQ(back.GasOffset2, -1);
  EXPECT_DOUBLE_EQ(back.Omap, 0.25);
  EXPECT_DOUBLE_EQ(back.MapIntercept, -50);
  EXPECT_DOUBLE_EQ(back.DetectionValues[8], 40000);
  EXPECT_DOUBLE_EQ(back.IdleGasTime, 4.2);  // (3 - -0.5) * 1.2
}

TEST(ControllerValues, CorrectionSpeedToInterval) {
  struct Case {
    int speed, interval;
  };
  // The mapping is not linear: speed 100 gives interval 5, 50 gives 30, and 13 gives 48. Both 10
  // and 11 give 50.
  for (const Case& c : {Case{100, 5}, Case{10, 50}, Case{50, 30}, Case{11, 50}, Case{13, 48}})
    EXPECT_EQ(calibration::correctionInterval(c.speed), c.interval) << c.speed;
}

class ControllerPage : public SimFixture {
 protected:
  form::Form1& f() { return tool.forms.form1; }
};

// The page opens with its settings frame hidden and the sliders at 50 and 4. Command41 shows the
// frame.
TEST_F(ControllerPage, DesignStateAndStartValues) {
  EXPECT_FALSE(f().Frame25.visible());
  EXPECT_EQ(f().HScroll6.value(), 50);
  EXPECT_EQ(f().HScroll3.value(), 4);
  EXPECT_EQ(f().Text37[2].text(), "0.7");
  const ControllerValues& v = tool.controllerValues;
  EXPECT_EQ(v.CorrectionInterval, 30);
  EXPECT_EQ(v.DataCount, 20);
  EXPECT_DOUBLE_EQ(v.Kp, 0.7);
  EXPECT_EQ(v.ErrorThreshold, 4);
  EXPECT_EQ(v.SpeedConstant, 10000);
  f().Command41.click();
  EXPECT_TRUE(f().Frame25.visible());
}

TEST_F(ControllerPage, SlidersSetTheirValuesAndMirrorThemInTheBoxes) {
  // The slider writes its raw value into the box with a leading space and stores the mapped
  // interval, 13 giving 48. HScroll3 stores its value as the threshold unchanged.
  f().HScroll6.setValue(13);
  EXPECT_EQ(f().Text37[0].text(), " 13");
  EXPECT_EQ(tool.controllerValues.CorrectionInterval, 48);
  f().HScroll6.setValue(100);
  EXPECT_EQ(tool.controllerValues.CorrectionInterval, 5);
  f().HScroll3.setValue(7);
  EXPECT_EQ(f().Text37[3].text(), " 7");
  EXPECT_EQ(tool.controllerValues.ErrorThreshold, 7);
}

TEST_F(ControllerPage, OkReadsTheTypedValuesAsPlainNumbers) {
  struct Case {
    const char *count, *kp, *ro;
    double dataCount, kpValue, speedConstant;
  };
  // Each field is read up to its first non-numeric character, so "0,7" gives 0 and "9x3" gives 9.
  // An empty or non-numeric field gives 0. The count becomes a whole number clamped to 1..100, so
  // "12.5x" gives 12, 150 gives 100 and 0 gives 1.
  for (const Case& c :
       {Case{"35", "0,7", "12000", 35, 0, 12000}, Case{"12.5x", "1.25", "9x3", 12, 1.25, 9},
        Case{"150", "abc", "", 100, 0, 0}, Case{"0", "-0.5", "5", 1, -0.5, 5}}) {
    f().Frame25.setVisible(true);
    f().Text37[1].setText(c.count);
    f().Text37[2].setText(c.kp);
    f().Text37[4].setText(c.ro);
    f().Text37[0].setText("77");  // not read
    f().Command40.click();
    const ControllerValues& v = tool.controllerValues;
    EXPECT_EQ(v.DataCount, c.dataCount) << c.count;
    EXPECT_DOUBLE_EQ(v.Kp, c.kpValue) << c.kp;
    EXPECT_DOUBLE_EQ(v.SpeedConstant, c.speedConstant) << c.ro;
    EXPECT_EQ(v.CorrectionInterval, 30);
    EXPECT_FALSE(f().Frame25.visible());
  }
}

TEST_F(ControllerPage, ATableReadIsShownOnTheCalibrationScreen) {
  Table t{};
  std::copy(ecu.table.begin(), ecu.table.end(), t.begin());
  // Non-negative figures are shown with a leading space where a minus sign would go. The derived
  // IdleGasTime equals the (3 + 0.5) * 1.2 = 4.2 that decode computes.
  pages::showTable(t, tool.calibrationValues, f());
  EXPECT_EQ(f().Text20[2].text(), " 3");
  EXPECT_EQ(f().Text20[7].text(), " 3");
  EXPECT_EQ(f().Text19[4].text(), " 1.2");
  EXPECT_EQ(f().Text20[4].text(), "-0.5");
  EXPECT_EQ(f().Text20[0].text(), " 0.01");
  EXPECT_EQ(f().Text20[1].text(), " 0.25");
  EXPECT_EQ(f().Text20[5].text(), " 100");
  EXPECT_EQ(f().Text20[6].text(), "-50");
  EXPECT_DOUBLE_EQ(tool.calibrationValues.IdleGasTime, 4.2);
}
