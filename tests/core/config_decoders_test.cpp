/*
 * Runs the config page's section decoders on the simulated ECU's factory block, copied into the
 * tool's working block. tkonvert unpacks the option bytes into OptionFlags and OptionFlags2, which
 * the other decoders read to choose between showing values and showing blanks. konvert packs the
 * flags back into the block. The decoders fill Form1's boxes and InjectorFigures from the block
 * and shared tables.
 */
#include <gtest/gtest.h>

#include "config/config_codecs.h"
#include "support/sim_fixture.h"

namespace {

// The fixture runs the decoders against the factory block rather than an empty one, so each test
// only overrides the bytes it checks.
class ConfigDecoders : public SimFixture {
 protected:
  ConfigDecoders() {
    // The factory block of the simulated ECU as the working copy.
    std::copy(ecu.config.begin(), ecu.config.end(), block().begin());
  }
  config::Block& block() { return tool.configState.ConfigBlock; }
  form::Form1& f() { return tool.forms.form1; }
  pages::SectionDecoders& dec() { return tool.decoders; }
};

}  // namespace

// OptionBitsA fills flags 0 to 7 and OptionBitsB fills flags 8 to 15, bit by bit. 0x20 is bit 5,
// so it sets flag 13. OptionBitsC fills OptionFlags2.
TEST_F(ConfigDecoders, TkonvertUnpacksTheOptionBytesAndSetsTheMirroringBoxes) {
  block()[config::OptionBitsA] = 0xC4;
  block()[config::OptionBitsB] = 0x20;  // flag 13
  block()[config::OptionBitsC] = 0x11;  // OptionFlags2 0 and 4
  int check9Clicks = 0;
  f().Check9.onClick = [&] { ++check9Clicks; };
  dec().tkonvert();
  const auto& flags = tool.configState.OptionFlags;
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(flags[i], (i == 2 || i == 6 || i == 7 || i == 13) ? 1 : 0) << i;
  EXPECT_TRUE(f().Check4.checked());
  EXPECT_TRUE(f().Check8.checked());
  EXPECT_TRUE(f().Check9.checked());
  EXPECT_EQ(check9Clicks, 1);  // set from code, the box runs its click handler

  // After konvert, clearing flag 2 turns 0xC4 into 0xC0. Setting flag 15 turns 0x20 into 0xA0.
  // Clearing OptionFlags2[4] turns 0x11 into 0x01.
  tool.configState.OptionFlags[2] = 0;
  tool.configState.OptionFlags[15] = 1;
  tool.configState.OptionFlags2[4] = 0;
  dec().konvert();
  EXPECT_EQ(block()[config::OptionBitsA], 0xC0);
  EXPECT_EQ(block()[config::OptionBitsB], 0xA0);
  EXPECT_EQ(block()[config::OptionBitsC], 0x01);
}

// The decoders run after tkonvert because they read the unpacked flags, not the block's option
// bytes.
TEST_F(ConfigDecoders, CorrectionsShowTheirValuesOrBlanksWhenOff) {
  dec().tkonvert();  // factory block: cold correction, tip-in, tip-out, idle switch on
  dec().tipin();
  dec().tipout();
  dec().idlertn();
  dec().coldcor();
  EXPECT_TRUE(f().Check5.checked());
  EXPECT_EQ(f().Text8[0].text(), "3");
  EXPECT_EQ(f().Text8[1].text(), "20");
  EXPECT_EQ(f().Text8[2].text(), "1");
  EXPECT_EQ(f().Text9[0].text(), "300");
  EXPECT_EQ(f().Text9[1].text(), "-20");
  EXPECT_EQ(f().Text14[0].text(), "700");
  EXPECT_EQ(f().Text14[2].text(), "3");
  EXPECT_EQ(f().Text13[0].text(), "50.5");
  EXPECT_EQ(f().Text13[1].text(), "22.8");

  // With every flag cleared, the check boxes go off and the value boxes hold runs of spaces. The
  // exact widths differ per box (six or seven spaces), and the test pins them.
  tool.configState.OptionFlags.fill(0);
  dec().tipin();
  dec().tipout();
  dec().idlertn();
  dec().coldcor();
  EXPECT_FALSE(f().Check5.checked());
  EXPECT_FALSE(f().Check6.checked());
  EXPECT_FALSE(f().Check3.checked());
  EXPECT_FALSE(f().Check7.checked());
  EXPECT_FALSE(f().Check1.checked());
  for (int i = 0; i <= 3; ++i) {
    EXPECT_EQ(f().Text8[i].text(), "      ") << i;
    EXPECT_EQ(f().Text9[i].text(), "      ") << i;
  }
  EXPECT_EQ(f().Text14[0].text(), "      ");
  EXPECT_EQ(f().Text14[2].text(), "       ");
  EXPECT_EQ(f().Text13[0].text(), "      ");
  EXPECT_EQ(f().Text13[1].text(), "       ");
}

// Code 254 shows -10 degrees and rail code 178 shows 1700, matching the codec tests. Zeroed
// switch-period bytes show the 1000 rpm default.
TEST_F(ConfigDecoders, SwitchOverAndFuelLevelBoxes) {
  block()[config::SwitchTempCode] = 254;
  block()[config::MinRailPressure] = 178;
  block()[2] = 0;
  block()[3] = 0;
  tool.shared.DataTable[13] = 3000;
  tool.lang.MessageTable[40] = "ON";
  tool.lang.MessageTable[41] = "OFF";
  dec().tkonvert();
  dec().watertemp();
  dec().gecrpm();
  dec().overdelay();
  dec().mingas();
  dec().sevye();
  dec().sivicik();
  EXPECT_EQ(f().Text2[4].text(), "-10");
  EXPECT_EQ(f().Text2[5].text(), "1000");
  EXPECT_EQ(f().Text2[6].text(), "4");
  EXPECT_EQ(f().Text2[7].text(), "5");
  EXPECT_EQ(f().Text3[4].text(), "1700");
  EXPECT_EQ(f().Text3[5].text(), "1");
  EXPECT_EQ(f().Text3[0].text(), "1.5");
  EXPECT_EQ(f().Text4[1].text(), "1");
  EXPECT_EQ(f().Text4[4].text(), "4");
  // Text2[0] takes MessageTable[41] while OptionFlags[14] is 0 and MessageTable[40] once it is 1.
  EXPECT_EQ(f().Text2[0].text(), "OFF");
  // A period of 0 is shown, not written back.
  EXPECT_EQ(block()[2], 0);
  tool.configState.OptionFlags[14] = 1;
  dec().sivicik();
  EXPECT_EQ(f().Text2[0].text(), "ON");
}

// The recorded change handlers see SuppressScrollEvents at 1 while the decoders set the bars, and
// it is back to 0 afterwards.
TEST_F(ConfigDecoders, ScrollBarsAreSetWithTheirEventsSuppressed) {
  std::vector<int> suppressedDuringChange;
  f().HScroll4.onChange = [&] {
    suppressedDuringChange.push_back(tool.configState.SuppressScrollEvents);
  };
  f().HScroll5.onChange = f().HScroll4.onChange;
  config::setWord(block(), config::InjectionDelay, 2500);
  config::setWord(block(), config::DoublePulseTime, 65000);  // beyond the bar's range
  dec().tkonvert();
  dec().injdelay();
  dec().dabilpals();
  EXPECT_EQ(suppressedDuringChange, (std::vector<int>{1, 1}));
  EXPECT_EQ(tool.configState.SuppressScrollEvents, 0);
  EXPECT_EQ(f().HScroll4.value(), 2500);
  EXPECT_EQ(f().Text7[0].text(), "1.25");
  // A word beyond the bar's range pins the bar at 10000. The text still shows the full 65000 /
  // 2000 = 32.5, and the block word keeps 65000.
  EXPECT_EQ(f().HScroll5.value(), 10000);
  EXPECT_EQ(f().Text7[1].text(), "32.5");
  EXPECT_EQ(config::word(block(), config::DoublePulseTime), 65000u);
}

// The decoders fill InjectorFigures and the injector boxes from the factory block and
// DataTable[16].
TEST_F(ConfigDecoders, InjectorFiguresAndTheFrequencyCode) {
  tool.shared.DataTable[16] = 4330;
  block()[config::FrequencyCode] = 0;
  dec().gazbat();
  dec().benzbat();
  dec().injhold();
  dec().injduty();
  dec().frekans();
  dec().akis();
  dec().gazolu();
  dec().isit();
  const InjectorFigures& g = tool.configState.figures;
  EXPECT_DOUBLE_EQ(g.GasBattSlope, 0.5);
  EXPECT_DOUBLE_EQ(g.GasBattBase, 2.5);
  EXPECT_DOUBLE_EQ(g.PeakBase, 7.95);
  EXPECT_DOUBLE_EQ(g.HoldBase, 60000 / 65536.0);
  EXPECT_DOUBLE_EQ(g.FlowConstant, 0.458);
  EXPECT_DOUBLE_EQ(g.GasDeadTime, 1.5);
  // A frequency code of 0 is changed to 1 in the block and reads as 2000.
  EXPECT_EQ(block()[config::FrequencyCode], 1);  // sent as 1 with the next write
  EXPECT_DOUBLE_EQ(g.Frequency, 2000);
  EXPECT_EQ(f().Text7[2].text(), "2.2");
  // These are the same 4.5 and 5.7 that peakAt13V8 and holdVoltsAt13V8 give for the words 15900,
  // 4573, 60000 and 20000 in the codec test.
  EXPECT_EQ(f().Text23[0].text(), "4.5");
  EXPECT_EQ(f().Text23[1].text(), "5.7");
}
