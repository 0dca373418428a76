#include <gtest/gtest.h>

#include <string>

#include "common/numeric.h"
#include "lang/messages.h"
#include "support/settings_page.h"

namespace {

class LambdaPage : public SettingsPage {
 protected:
  // The ECU's option bits: flag 1 (connected) is byte 19 bit 1, flag 15
  // (OEM) byte 20 bit 7.
  void ecuLambdaFlags(bool connected, bool oem) {
    ecu.config[19] = static_cast<std::uint8_t>((ecu.config[19] & ~0x02) | (connected ? 0x02 : 0));
    ecu.config[20] = static_cast<std::uint8_t>((ecu.config[20] & ~0x80) | (oem ? 0x80 : 0));
  }
  void typePressures(const std::string& idle, const std::string& stop) {
    f.Text12[5].setText(idle);
    f.Text12[4].setText(stop);
  }
  int tableWrites() const {
    int n = 0;
    for (const auto& c : ecu.commands()) n += c == frames::kWriteTable ? 1 : 0;
    return n;
  }
  form::Color red = form::Color::palette(form::palette::kLightRed);
};

}  // namespace

TEST_F(LambdaPage, ConnectionOptionFollowsTheFlags) {
  struct Case {
    bool connected, oem;
    int option;
    bool inputs;
  };
  for (const Case c : {Case{false, false, 0, false}, Case{false, true, 0, false},
                       Case{true, false, 1, false}, Case{true, true, 2, true}}) {
    ecuLambdaFlags(c.connected, c.oem);
    settings.ConfigLoaded = 0;
    open(f.Command15);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(f.Option8[i].checked(), i == c.option) << c.option;
    EXPECT_EQ(f.Command37.enabled(), c.inputs) << c.option;
    EXPECT_EQ(f.Text12[5].enabled(), c.inputs) << c.option;
    EXPECT_TRUE(f.Command23.enabled()) << c.option;
    EXPECT_EQ(config.ConfigBlock[19], ecu.config[19]);  // selecting from code changes nothing
    click(f.Command23);
  }
}

TEST_F(LambdaPage, OemCalibrationAtIdleAndWithTheEngineStopped) {
  ecu.engine.emplace();
  open(f.Command15);
  choose(f.Option8[2]);
  EXPECT_FALSE(f.Command23.enabled());  // OEM needs a calibration before leaving
  EXPECT_TRUE(f.Command37.enabled());
  typePressures("350", "1013");
  click(f.Command37);  // step 0: neutral words written
  EXPECT_EQ(ecu.table[5], 16384);
  EXPECT_EQ(ecu.table[6], 0);
  EXPECT_EQ(ecu.config[20] & 0x80, 0x80);  // the ECU now reads the car's sensor
  EXPECT_EQ(f.Label15[0].text(), "M14");
  EXPECT_EQ(f.Command37.text(), "START");
  waitFrames(20);
  click(f.Command37);  // step 1 at idle
  EXPECT_EQ(f.Label15[0].text(), "M68");
  EXPECT_NE(f.Label15[5].text(), "--------");
  ecu.engine->settings.keyOnAt.reset();
  waitFrames(40);
  click(f.Command37);  // step 2, engine stopped
  EXPECT_EQ(f.Label15[0].text(), "M39");
  EXPECT_EQ(f.Command37.text(), "CALIBRATE");
  EXPECT_FALSE(f.Command37.enabled());
  EXPECT_TRUE(f.Command23.enabled());
  EXPECT_EQ(tool.lambda.LambdaCalStep, 0);

  // With the words in the ECU its MAP reading is the true one at both points.
  ecu.table[5] = static_cast<std::uint16_t>(tool.calibrationValues.LambdaGainWord);
  ecu.table[6] = static_cast<std::uint16_t>(tool.calibrationValues.LambdaOffsetWord);
  waitFrames(10);
  EXPECT_NEAR(numeric::val(f.Text6[3].text()), 1013, 5);
  ecu.engine->settings.keyOnAt = loop.now();
  waitFrames(60);
  EXPECT_NEAR(numeric::val(f.Text6[3].text()), 350, 10);
}

TEST_F(LambdaPage, CalibrationFailsWhenTheEngineNeverStops) {
  tool.lang.ToolMessages[msg::kLambdaReadingsTooClose - 72] = "T242";
  ecu.engine.emplace();
  open(f.Command15);
  choose(f.Option8[2]);
  typePressures("350", "1013");
  click(f.Command37);
  waitFrames(20);
  click(f.Command37);
  waitFrames(20);
  click(f.Command37);
  EXPECT_EQ(f.Label15[0].text(), "T242");
  EXPECT_EQ(f.Label15[0].foreColor(), red);
  EXPECT_EQ(tool.calibrationValues.LambdaGainWord, 16384);
  EXPECT_EQ(tool.calibrationValues.LambdaOffsetWord, 0);
  EXPECT_EQ(tool.lambda.LambdaCalStep, 0);
  EXPECT_FALSE(f.Command23.enabled());  // still OEM without a calibration
  choose(f.Option8[1]);                 // another option frees the page
  EXPECT_TRUE(f.Command23.enabled());
}

TEST_F(LambdaPage, TypedPressuresAreCheckedBeforeAnythingIsWritten) {
  struct Case {
    const char* idle;
    const char* stop;
    bool idleRed, stopRed;
  };
  open(f.Command15);
  choose(f.Option8[2]);
  for (const Case c : {Case{"100", "1000", true, false}, Case{"500", "400", true, false},
                       Case{"350", "1100", false, true}, Case{"350x", "850", false, true}}) {
    typePressures(c.idle, c.stop);
    click(f.Command37);
    EXPECT_EQ(f.Text12[5].backColor() == red, c.idleRed) << c.idle << " " << c.stop;
    EXPECT_EQ(f.Text12[4].backColor() == red, c.stopRed) << c.idle << " " << c.stop;
    EXPECT_EQ(tool.lambda.LambdaCalStep, 0);
    EXPECT_EQ(tableWrites(), 0);
  }
  typePressures("1000", "1000");  // equal values pass
  click(f.Command37);
  EXPECT_EQ(tool.lambda.LambdaCalStep, 1);
  EXPECT_EQ(tableWrites(), 1);
  choose(f.Option8[1]);  // another option ends the calibration under way
  EXPECT_EQ(tool.lambda.LambdaCalStep, 0);
}

TEST_F(LambdaPage, RpmScalingIsShownUntilTheEcuHasItAndNeverTwice) {
  open(f.Command15);
  struct Press {
    int button;  // 0 "RPM x 2", 1 "RPM / 2"
    float scale;
  };
  for (const Press p : {Press{1, 0.5f}, Press{1, 0.5f}, Press{0, 1.0f}, Press{0, 2.0f}}) {
    click(f.Command53[p.button]);
    EXPECT_EQ(tool.lambda.RpmScale, p.scale) << p.button;
  }
  EXPECT_EQ(tool.lambda.RpmScaleUsed, 1);
  // Written to the ECU: the ECU doubles now, the page no longer does.
  loop.run(
      [&] { EXPECT_EQ(tool.transfers.ecuyaz(restore::Reason::Lambda), TransferOutcome::Done); });
  EXPECT_EQ(ecu.config[51] & 0x0C, 0x0C);
  EXPECT_EQ(tool.lambda.RpmScale, 1.0f);
  click(f.Command53[1]);
  EXPECT_EQ(tool.lambda.RpmScale, 0.5f);
}

// Each way a two-point calibration fails says what the fitter should do.
TEST_F(LambdaPage, EachCalibrationFailureHasItsOwnMessage) {
  for (int n = 240; n <= 244; ++n) tool.lang.ToolMessages[n - 72] = "T" + std::to_string(n);
  struct Case {
    const char* what;
    const char* idleAtStep1;  // the idle box as step 1 reads it
    bool engineStops;
    const char* idle;  // the boxes as step 2 reads them
    const char* stop;
    const char* message;
  };
  const Case cases[] = {
      {"pressure changed before step 1", "100", false, nullptr, nullptr, "T243"},
      {"engine never stopped", "350", false, "350", "1013", "T242"},
      {"pressure changed before step 2", "350", true, "350", "1100", "T243"},
      {"gain out of range", "350", true, "1000", "1010", "T241"},
  };
  ecu.engine.emplace();
  open(f.Command15);
  choose(f.Option8[2]);
  for (const Case& c : cases) {
    ecu.engine.emplace();
    waitFrames(20);
    typePressures("350", "1013");
    click(f.Command37);
    ASSERT_EQ(tool.lambda.LambdaCalStep, 1) << c.what;
    waitFrames(20);
    typePressures(c.idleAtStep1, "1013");
    click(f.Command37);
    if (c.idle) {
      if (c.engineStops) ecu.engine->settings.keyOnAt.reset();
      waitFrames(40);
      typePressures(c.idle, c.stop);
      click(f.Command37);
    }
    EXPECT_EQ(f.Label15[0].text(), c.message) << c.what;
    EXPECT_EQ(f.Label15[0].foreColor(), red) << c.what;
    EXPECT_EQ(tool.lambda.LambdaCalStep, 0) << c.what;
    EXPECT_EQ(tool.calibrationValues.LambdaGainWord, 16384) << c.what;
  }
}

// Step 0 waits and writes to the ECU: the wizard's buttons and "ÇIKIŞ" stay
// off for all of it, so nothing can lead off the page half-way.
TEST_F(LambdaPage, StepZeroLocksTheWaysOutUntilItEnds) {
  ecu.engine.emplace();
  ecuLambdaFlags(true, true);
  open(f.Command15);
  // As the wizard shows its buttons on this page.
  for (form::CommandButton* b : {&f.Command68[0], &f.Command68[1]}) {
    b->setVisible(true);
    b->setEnabled(true);
  }
  ASSERT_TRUE(f.Command23.enabled());
  typePressures("350", "1013");
  std::vector<bool> during;
  for (const int ms : {10, 500, 1400})
    loop.scheduleIn(ms * platform::kMillisecond, [&] {
      for (const form::CommandButton* b : {&f.Command68[0], &f.Command68[1], &f.Command23})
        during.push_back(b->enabled());
    });
  click(f.Command37);
  EXPECT_EQ(during, std::vector<bool>(9, false));
  EXPECT_EQ(tool.lambda.LambdaCalStep, 1);
  EXPECT_TRUE(f.Command68[0].enabled());
  EXPECT_TRUE(f.Command68[1].enabled());
  EXPECT_FALSE(f.Command23.enabled()) << "steps 1 and 2 keep the page";
  EXPECT_TRUE(f.Frame3.visible());
}
