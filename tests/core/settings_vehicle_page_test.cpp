/*
 * Tests the vehicle page and its engine detection frame against the simulated ECU and engine. The
 * fixture fills the injector type combo and Combo9 with short item tokens so picks have entries.
 * detect() opens the detection frame, starts a detection and lets more than its 3 s pass, checking
 * that the start, close and exit buttons are disabled meanwhile. The tests check several things:
 * that opening leaves the block as read from the ECU, and that the editors and the injector preset
 * write the block. They also check that detection fills the type, order and cylinder count for
 * several firing patterns, and that a failed detection keeps the previous results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/config_codecs.h"
#include "ecusim/firing_pattern.h"
#include "support/settings_page.h"

namespace {

class VehiclePage : public SettingsPage {
 protected:
  VehiclePage() {
    for (const char* item : {"T0", "T1", "T2", "T3", "T4", "T5", "T6"}) f.Combo7.addItem(item);
    for (const char* item : {"P0", "P1"}) f.Combo9.addItem(item);
  }
  // Opens the detection frame from the vehicle page, starts a detection and
  // lets its 3 s pass.
  void detect() {
    click(f.Command69);
    loop.run([&] { f.Command30.click(); });
    EXPECT_FALSE(f.Command30.enabled());
    EXPECT_FALSE(f.Command33.enabled());
    EXPECT_FALSE(f.Command23.enabled());
    // 3100 ms passes the detection's 3 s, after which start and exit must be enabled again.
    loop.runForMs(3100);
    EXPECT_TRUE(f.Command30.enabled());
    EXPECT_TRUE(f.Command23.enabled());
  }
};

}  // namespace

TEST_F(VehiclePage, OpeningShowsTheCarWithoutChangingTheBlock) {
  ecu.config[52] = 255;   // a blank ECU's nozzle
  ecu.config[39] = 0x50;  // injection delay 30000, beyond its bar
  ecu.config[40] = 0x75;
  ecu.table[30] = 20000;
  open(f.Command31);
  ASSERT_TRUE(f.Frame32.visible());
  // The ECU's 81 bytes, widened to doubles, must equal ConfigBlock. Opening shows the values, the
  // out-of-range ones included, without rewriting them.
  std::array<double, 81> fromEcu{};
  std::copy(ecu.config.begin(), ecu.config.end(), fromEcu.begin());
  EXPECT_EQ(config.ConfigBlock, fromEcu);
  EXPECT_EQ(settings.SettingsChanged, 0);
  EXPECT_EQ(f.Text24[0].text(), "T347") << "4 outputs";
  EXPECT_EQ(f.Text18.text(), "4");
  EXPECT_EQ(f.Text12[0].text(), "ALL");
  EXPECT_EQ(f.Combo7.listIndex(), 0);
  // Nozzle byte 255 matches no item, so the nozzle combo has no selection.
  EXPECT_EQ(f.Combo6.listIndex(), -1);
  // The scroll bar takes 20000, the value seeded into ecu.table[30].
  EXPECT_EQ(f.HScroll4.value(), 20000);
  EXPECT_EQ(f.Text7[0].text(), "15.02");
  EXPECT_FALSE(f.Check9.visible());
  EXPECT_EQ(f.Label17[7].text(), "T100");
}

TEST_F(VehiclePage, InjectorTypeLoadsItsPresetAndEditorsChangeTheBlock) {
  open(f.Command31);
  // Picking item 2 loads its preset. Option flag 5 is set and the other type flags cleared,
  // entries 31 and 32 and the minimum gas word DataTable[16] are set, and SettingsChanged is
  // raised.
  pick(f.Combo7, 2);
  EXPECT_EQ(config.OptionFlags[5], 1);
  for (int flag : {3, 4, 10}) EXPECT_EQ(config.OptionFlags[flag], 0) << flag;
  for (int flag : {5, 6, 7}) EXPECT_EQ(config.OptionFlags2[flag], 0) << flag;
  EXPECT_EQ(config.ConfigBlock[31], 76);
  EXPECT_EQ(config.ConfigBlock[32], 54);
  EXPECT_EQ(config.ConfigBlock[19], 0xE4);  // flag 5 instead of flag 3, packed
  EXPECT_EQ(tool.shared.DataTable[16], 3320);
  EXPECT_EQ(f.Text7[2].text(), "1.7");
  EXPECT_EQ(config::word(config.ConfigBlock, config::FlowConstant), 53305u);  // nozzle 2.00 mm
  EXPECT_EQ(settings.SettingsChanged, 1);

  pick(f.Combo6, 20);  // 2.50 mm
  EXPECT_EQ(config.ConfigBlock[52], 20);
  // The scroll value 3000 is stored as two bytes, 184 + 11 x 256 = 3000.
  loop.run([&] { f.HScroll4.setValue(3000); });
  EXPECT_EQ(f.Text7[0].text(), "1.5");
  EXPECT_EQ(config.ConfigBlock[39], 184);
  EXPECT_EQ(config.ConfigBlock[40], 11);

  struct MinGas {
    double word;
    int button;
    std::string shown;
  };
  // Each click starts from the word written just before it. 3320 showed 1.7 after the preset and
  // shows 1.8 after Command70[0].
  for (const MinGas& m : {MinGas{8000, 0, "4"}, MinGas{1000, 1, "0.5"}, MinGas{3320, 0, "1.8"}}) {
    tool.shared.DataTable[16] = m.word;
    click(f.Command70[m.button]);
    EXPECT_EQ(f.Text7[2].text(), m.shown) << m.word;
  }
}

TEST_F(VehiclePage, DetectionOfTheSimulatedEngine) {
  struct Case {
    const char* what;
    ecusim::FiringSlots firing;
    std::uint8_t cylinderMask;
    std::string type, order, count;
  };
  // The masks 15, 63 and 255 have 4, 6 and 8 bits set, matching each expected count.
  const Case cases[] = {
      {"sequential", ecusim::kSequential1342, 15, "SEQ", "1-3-4-2", "4"},
      {"pairs", ecusim::kPairs14And23, 15, "GRP", "14-23", "4"},
      {"all at once", ecusim::kAllAtOnce4, 15, "ALL", "1234", "4"},
      {"six cylinders", ecusim::kSequential153624, 63, "SEQ", "1-5-3-6-2-4", "6"},
      {"eight cylinders", ecusim::kSequential15486372, 255, "SEQ", "1-5-4-8-6-3-7-2", "8"},
  };
  for (const Case& c : cases) {
    ecusim::EngineSettings engine;
    engine.firing = c.firing;
    ecu.engine.emplace(engine);
    ecu.config[79] = c.cylinderMask;
    settings.ConfigLoaded = 0;
    open(f.Command31);
    detect();
    EXPECT_EQ(f.Label19.text(), "M39") << c.what;
    EXPECT_EQ(f.Text10[0].text(), c.type) << c.what;
    EXPECT_EQ(f.Text12[0].text(), c.type) << c.what;
    EXPECT_EQ(f.Text10[1].text(), c.order) << c.what;
    EXPECT_EQ(f.Text10[2].text(), c.count) << c.what;
    EXPECT_EQ(f.Text18.text(), c.count) << c.what;
    // The detected count is also written to entry 80 and raises SettingsChanged.
    EXPECT_EQ(config.ConfigBlock[80], std::stod(c.count)) << c.what;
    EXPECT_EQ(settings.SettingsChanged, 1) << c.what;
    // Command33 closes the detection frame back to the vehicle page, and Command23 leaves it
    // before the next case.
    click(f.Command33);
    EXPECT_TRUE(f.Frame32.visible());
    click(f.Command23);
  }
  // The detection values reach the ECU with the next write.
  EXPECT_EQ(tool.calibrationValues.DetectionValues[0], 255 - 16);  // 1 is followed by 5
}

// One slot that holds one cylinder is a single slot: "all together" on the
// detection frame, and the vehicle page reads the same type from the words.
TEST_F(VehiclePage, ASingleSlotOfOneCylinderReadsAlikeOnBothPages) {
  ecusim::EngineSettings engine;
  engine.firing = {0x01};
  ecu.engine.emplace(engine);
  open(f.Command31);
  detect();
  EXPECT_EQ(f.Text10[0].text(), "ALL");
  click(f.Command33);
  open(f.Command31);  // the page shows the type again from the detection words
  EXPECT_EQ(f.Text12[0].text(), "ALL");
}

TEST_F(VehiclePage, DetectionWithoutAGoodAnswerKeepsThePreviousResults) {
  ecu.engine.emplace();
  open(f.Command31);
  detect();
  ASSERT_EQ(f.Text10[1].text(), "1-3-4-2");
  // These are the results of the good first run, compared after each failing case.
  const auto values = tool.calibrationValues.DetectionValues;

  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string message;
  };
  // The cases run in order on one engine, each set-up changing it further. They are no key-on, an
  // answer after 3.5 s, a cable pulled for 5 s, and stray bytes before the first reply.
  const Case cases[] = {
      {"engine stopped", [&] { ecu.engine->settings.keyOnAt.reset(); }, "T109"},
      {"answer too late",
       [&] {
         ecu.engine->settings.keyOnAt = loop.now();
         ecu.detectionTime = 3500 * platform::kMillisecond;
       },
       "T108"},
      {"ECU silent",
       [&] {
         ecu.detectionTime = 1000 * platform::kMillisecond;
         ecu.pullCable(5000 * platform::kMillisecond);
       },
       "T108"},
      {"bytes ahead of the answer",
       [&] {
         ecu.faults.strayBytes = {0x01, 0x08, 0x00};
         ecu.faults.strayBeforeReplies = 1;
       },
       "T108"},
  };
  for (const Case& c : cases) {
    c.setUp();
    settings.SettingsChanged = 0;
    // Command33 closes the frame so that detect() can open it again.
    click(f.Command33);
    detect();
    EXPECT_EQ(f.Label19.text(), c.message) << c.what;
    EXPECT_EQ(f.Text10[1].text(), "1-3-4-2") << c.what;
    EXPECT_EQ(tool.calibrationValues.DetectionValues, values) << c.what;
    // Entry 80 keeps the 4 of the good run, and SettingsChanged stays 0.
    EXPECT_EQ(config.ConfigBlock[80], 4) << c.what;
    EXPECT_EQ(settings.SettingsChanged, 0) << c.what;
    loop.runForMs(6000);  // whatever came late is gone before the next case
  }
}

TEST_F(VehiclePage, DetectionStopsARunningStreamFirst) {
  ecu.engine.emplace();
  open(f.Command15);  // the lambda page leaves its stream running
  waitFrames(2);
  click(f.Command23);
  waitFrames(2);
  open(f.Command31);
  // The lambda page's stream is still running when the vehicle page opens.
  ASSERT_TRUE(ecu.streaming());
  detect();
  EXPECT_EQ(f.Text10[1].text(), "1-3-4-2");
  const auto& sent = ecu.commands();
  // Both searches run back from the newest command. Finding the start before the stop in that
  // order means the last stop was sent before the last detection start.
  const auto stop = std::find(sent.rbegin(), sent.rend(), frames::kStopLive);
  const auto start = std::find(sent.rbegin(), sent.rend(), frames::kStartDetection);
  ASSERT_NE(start, sent.rend());
  EXPECT_LT(start, stop);  // the stop came before the detection command
}
