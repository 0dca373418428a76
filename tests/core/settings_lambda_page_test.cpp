#include <gtest/gtest.h>

#include <string>

#include "common/numeric.h"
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
  ecu.engine.emplace();
  open(f.Command15);
  choose(f.Option8[2]);
  typePressures("350", "1013");
  click(f.Command37);
  waitFrames(20);
  click(f.Command37);
  waitFrames(20);
  click(f.Command37);
  EXPECT_EQ(f.Label15[0].text(), "M69");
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
  loop.run([&] { tool.transfers.ecuyaz(restore::Reason::Lambda); });
  EXPECT_EQ(ecu.config[51] & 0x0C, 0x0C);
  EXPECT_EQ(tool.lambda.RpmScale, 1.0f);
  click(f.Command53[1]);
  EXPECT_EQ(tool.lambda.RpmScale, 0.5f);
}
