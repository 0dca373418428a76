/*
 * Drives the settings pages end to end through the SettingsPage fixture. Each test seeds the
 * simulated ECU's configuration bytes, opens a page with its button, chooses an option and presses
 * step buttons inside the simulated event loop. It then reads ConfigBlock, OptionFlags, the page's
 * boxes and the SettingsChanged flag. The parameterised suite covers single steps at limits and
 * under special rules. The fixed tests cover presses with no chosen option, hold-to-repeat timing,
 * leaving pages, the fuel level wait prompt and check boxes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "config/config_codecs.h"
#include "support/settings_page.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// One parameter row. The page, option, step button and result box are reached through lambdas over
// the form, so a row can name its controls before any fixture's form exists. presses is the number
// of times the button is pressed.
struct StepCase {
  const char* what;
  Entries ecuBefore;  // configuration entries of the ECU before the page opens
  std::function<form::CommandButton&(form::Form1&)> page;
  std::function<form::OptionButton&(form::Form1&)> option;
  std::function<form::CommandButton&(form::Form1&)> button;
  int presses;
  Entries after;  // entries of ConfigBlock after the presses
  // The text of this box is compared exactly with shown, blanks included.
  std::function<form::TextBox&(form::Form1&)> box;
  std::string shown;
};

// The case's own words name it in the test list.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.what;
}

class SettingsSteps : public SettingsPage, public ::testing::WithParamInterface<StepCase> {};

// One press as the fitter makes it: a click, or mouse down and up on the
// buttons that repeat while held.
void press(SettingsPage& t, platform::sim::SimEventLoop& loop, form::CommandButton& b) {
  (void)t;
  // The press runs inside loop.run so its handlers fire as they would from the event loop. A
  // button with an onClick handler gets a click. Any other button gets mouse down then up, which
  // makes a repeating button take one step.
  loop.run([&] {
    if (b.onClick) {
      b.click();
    } else {
      b.mouseDown();
      b.mouseUp();
    }
  });
}

}  // namespace

TEST_P(SettingsSteps, PageButtonsStepTheChosenValueWithinItsLimits) {
  const StepCase& c = GetParam();
  // The ECU bytes are seeded before opening because opening reads the configuration from the ECU,
  // and ConfigLoaded becomes 1.
  for (const auto& [entry, value] : c.ecuBefore)
    ecu.config[entry] = static_cast<std::uint8_t>(value);
  open(c.page(f));
  ASSERT_TRUE(f.Frame1.visible()) << c.what;
  ASSERT_EQ(settings.ConfigLoaded, 1);
  // The flag is cleared after opening so the last check proves the presses set it. It is expected
  // as 1 even in rows where a limit leaves every entry unchanged.
  settings.SettingsChanged = 0;
  choose(c.option(f));
  for (int i = 0; i < c.presses; ++i) press(*this, loop, c.button(f));
  // Only the listed entries are checked. For example, the RPM row expects bytes 2 and 3 to still
  // be 0xE2 and 0x04 after two presses.
  for (const auto& [entry, value] : c.after)
    EXPECT_EQ(config.ConfigBlock[entry], value) << c.what << " entry " << entry;
  EXPECT_EQ(c.box(f).text(), c.shown) << c.what;
  EXPECT_EQ(settings.SettingsChanged, 1) << c.what;
}

// The regulator code falls from 211 to 209 by the double step. Period 1250 (0xE2 + 0x04 x 256) is
// already 3000 RPM, so two presses keep it. Rail pressure stops at 178, shown as 1700. A zero idle
// period starts at 1000, so one press stores 3676 (92 + 14 x 256, that is 3750000 / 1020) and a
// return period of 3348 (3750000 / 1120). The last row sets bit 0x40 of entry 20, so 0x21 becomes
// 0x61.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, SettingsSteps,
    ::testing::Values(
        StepCase{"regulator temperature below 211 steps twice",
                 {{0, 211}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command13; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option1[5]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command36[0]; },
                 1,
                 {{0, 209}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text2[4]; },
                 "17"},
        StepCase{"RPM threshold stays at 3000",
                 {{2, 0xE2}, {3, 0x04}},  // period 1250
                 [](form::Form1& f) -> form::CommandButton& { return f.Command13; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option1[6]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command36[0]; },
                 2,
                 {{2, 0xE2}, {3, 0x04}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text2[5]; },
                 "3000"},
        StepCase{"delay keeps its 2.0 s floor",
                 {{11, 20}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command13; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option1[8]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command36[1]; },
                 1,
                 {{11, 20}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text2[7]; },
                 "2"},
        StepCase{"rail pressure to its ceiling",
                 {{1, 177}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command13; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option2[0]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command39[0]; },
                 3,
                 {{1, 178}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text3[4]; },
                 "1700"},
        StepCase{"third fuel level threshold",
                 {{9, 200}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command14; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option3[2]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command42[1]; },
                 2,
                 {{9, 198}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text4[3]; },
                 "2.92"},
        StepCase{"tip-in enrichment keeps its ceiling, decay follows",
                 {{60, 254}, {14, 20}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command8; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option5[1]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command28[0]; },
                 1,
                 {{60, 254}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text8[1]; },
                 "98"},
        StepCase{"idle switch RPM of a blank period starts at 1000",
                 {{67, 0}, {68, 0}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command8; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option7[0]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command22[0]; },
                 1,
                 {{67, 92}, {68, 14}, {69, 20}, {70, 13}},  // periods of 1020 and 1120 RPM
                 [](form::Form1& f) -> form::TextBox& { return f.Text14[0]; },
                 "1020"},
        StepCase{"switch-over condition toggles with either button",
                 {{20, 0x21}},
                 [](form::Form1& f) -> form::CommandButton& { return f.Command13; },
                 [](form::Form1& f) -> form::OptionButton& { return f.Option1[9]; },
                 [](form::Form1& f) -> form::CommandButton& { return f.Command36[1]; },
                 1,
                 {{20, 0x61}},
                 [](form::Form1& f) -> form::TextBox& { return f.Text2[0]; },
                 "M40"}));

// With no option chosen, the step buttons of two groups must leave the whole block and
// SettingsChanged alone.
TEST_F(SettingsPage, PressWithoutAChosenOptionChangesNothing) {
  open(f.Command13);
  settings.SettingsChanged = 0;
  const auto before = config.ConfigBlock;
  for (form::CommandButton* b : {&f.Command36[0], &f.Command39[1]}) click(*b);
  EXPECT_EQ(config.ConfigBlock, before);
  EXPECT_EQ(settings.SettingsChanged, 0);
  // Choosing another option of the group clears the first.
  choose(f.Option1[5]);
  choose(f.Option1[7]);
  EXPECT_FALSE(f.Option1[5].checked());
  EXPECT_TRUE(f.Option1[7].checked());
}

TEST_F(SettingsPage, HeldButtonRepeatsAfterOneSecondThenEveryTenthAndAfterEightTenthsNextTime) {
  ecu.config[59] = 50;  // DeltaTonP 5.0 ms
  open(f.Command8);
  choose(f.Option5[0]);
  auto& plus = f.Command28[0];
  struct Sample {
    double atMs;  // after the press
    int value;
  };
  // hold presses the button, then for each sample advances the loop to that many ms after the
  // press, checks entry 59 there, and releases at releaseMs. The wait is start + atMs minus the
  // current time, so earlier waits are not counted twice.
  auto hold = [&](double releaseMs, std::vector<Sample> samples) {
    const double start = loop.nowMs();
    loop.run([&] { plus.mouseDown(); });
    for (const Sample& s : samples) {
      loop.runForMs(start + s.atMs - loop.nowMs());
      EXPECT_EQ(config.ConfigBlock[59], s.value) << "at " << s.atMs << " ms";
    }
    loop.runForMs(start + releaseMs - loop.nowMs());
    loop.run([&] { plus.mouseUp(); });
  };
  // First press after start: the first repeat waits 1000 ms.
  hold(1250, {{1, 51}, {999, 51}, {1001, 52}, {1101, 53}, {1201, 54}});
  // In the first hold the press steps at once to 51, and the repeats at 1000, 1100 and 1200 ms
  // give 52 to 54. Release at 1250 comes before the 1300 ms repeat, so two more seconds must add
  // nothing.
  loop.runForMs(2000);
  EXPECT_EQ(config.ConfigBlock[59], 54);  // released: no more steps
  // Later presses wait 800 ms.
  hold(1000, {{1, 55}, {799, 55}, {801, 56}, {901, 57}});
  // The second hold repeats at 800, 900 and 1000 ms, so releasing at 1000 leaves 58, shown as 5.8
  // on the tenths scale of the seed (50 shown as 5.0).
  EXPECT_EQ(f.Text8[0].text(), "5.8");
  // The repeat timer must be off once the button is up.
  EXPECT_FALSE(f.Timer15.enabled());
}

TEST_F(SettingsPage, ExitStopsOnlyTheFuelLevelStreamAndHandsChangesToTheFilePage) {
  struct Case {
    const char* what;
    std::function<form::CommandButton&(form::Form1&)> page;
    float taskCode;
  };
  // The fuel level page leaves with task code 23 and the other pages with 13.
  const Case cases[] = {
      {"fuel level", [](form::Form1& f) -> form::CommandButton& { return f.Command14; }, 23},
      {"switch-over", [](form::Form1& f) -> form::CommandButton& { return f.Command13; }, 13},
      {"driving comfort", [](form::Form1& f) -> form::CommandButton& { return f.Command8; }, 13},
      {"vehicle", [](form::Form1& f) -> form::CommandButton& { return f.Command31; }, 13},
      {"lambda", [](form::Form1& f) -> form::CommandButton& { return f.Command15; }, 13},
  };
  // Each page is opened and left with Command23 without any change. Leaving must bring back the
  // start buttons and must not show Frame2.
  for (const Case& c : cases) {
    open(c.page(f));
    ASSERT_TRUE(f.Frame1.visible()) << c.what;
    EXPECT_FALSE(f.Command1.visible()) << c.what;
    EXPECT_TRUE(f.Command23.enabled()) << c.what;
    settings.SettingsChanged = 0;
    click(f.Command23);
    EXPECT_EQ(task(), c.taskCode) << c.what;
    EXPECT_FALSE(f.Frame1.visible()) << c.what;
    EXPECT_TRUE(f.Command1.visible()) << c.what;
    EXPECT_TRUE(f.Command13.visible()) << c.what;
    EXPECT_FALSE(f.Frame2.visible()) << c.what;
    waitFrames(0);
  }

  bool filePageFilled = false;
  // The callback records whether the file page was filled.
  tool.settingsEntry.filePageOpened = [&] { filePageFilled = true; };
  // One step on the switch-over page makes a change. Exiting then shows Frame2 with Command25
  // enabled and Command26 disabled. The change is handed over, which leaves SettingsChanged at 0.
  open(f.Command13);
  choose(f.Option1[7]);
  click(f.Command36[0]);
  click(f.Command23);
  EXPECT_TRUE(f.Frame2.visible());
  EXPECT_TRUE(f.Command25.enabled());
  EXPECT_FALSE(f.Command26.enabled());
  EXPECT_FALSE(f.Command1.visible());
  EXPECT_TRUE(filePageFilled);
  EXPECT_EQ(settings.SettingsChanged, 0);
}

TEST_F(SettingsPage, FuelLevelPageShowsTheSensorAndItsWaitPromptCanLeave) {
  ecu.live.statusFlags = 0x0002;  // the sensor is not ready: the page waits
  open(f.Command14);
  // Two frames let the page read the status and show the wait prompt. While the prompt shows, the
  // main form is disabled.
  waitFrames(2);
  form::Form2& p = tool.forms.form2;
  ASSERT_TRUE(p.visible());
  EXPECT_FALSE(f.enabled());
  EXPECT_TRUE(p.Command2.visible());
  // Leaving from the prompt closes the fuel level page as its exit would: task 23 and Frame9
  // hidden. After one more frame and 200 ms the ECU stream has stopped.
  click(p.Command2);
  EXPECT_FALSE(p.visible());
  EXPECT_TRUE(f.enabled());
  EXPECT_FALSE(f.Frame9.visible());
  EXPECT_EQ(task(), 23);
  waitFrames(1);
  loop.runForMs(200);
  EXPECT_FALSE(ecu.streaming());

  ecu.live.statusFlags = 0x0006;  // ready
  open(f.Command14);
  waitFrames(2);
  // With status 0x0006 the prompt does not show and the reading box is filled.
  EXPECT_FALSE(p.visible());
  EXPECT_NE(f.Text1[9].text(), "");
}

// The tank's sender on the simulated car: the petrol check is not held up by
// it, the page waits while the ECU settles its reading and then shows it.
TEST_F(SettingsPage, FuelLevelPageFinishesOnTheTanksSender) {
  // ecu.engine gets default engine settings, and the sender reads 75, given as 3.5 V.
  ecu.engine.emplace();
  ecu.fuelSender = {true, 75};  // 3.5 V
  open(f.Command14);
  ASSERT_TRUE(f.Frame9.visible());
  form::Form2& p = tool.forms.form2;
  // After three frames the prompt still shows label M22. Fifteen more frames let the ECU settle,
  // after which the prompt is gone and the box shows 3.5 with a leading blank, unlike plainStr's
  // output.
  waitFrames(3);
  EXPECT_TRUE(p.visible()) << "the level is not ready at the stream's start";
  EXPECT_EQ(p.Label1.text(), "M22");
  waitFrames(15);
  EXPECT_FALSE(p.visible());
  EXPECT_TRUE(f.enabled());
  EXPECT_EQ(f.Text1[9].text(), " 3.5");
}

TEST_F(SettingsPage, CheckBoxesSetTheirFlagsAndTheIdleOptionNeedsTheIdleSwitch) {
  open(f.Command8);
  EXPECT_TRUE(f.Check3.checked());  // the factory block enables the idle switch
  // Check7 sets OptionFlags[12] while the idle switch, Check3, is on.
  toggle(f.Check7);
  EXPECT_EQ(config.OptionFlags[12], 1);

  toggle(f.Check3);  // off: the second idle option goes with it
  EXPECT_EQ(config.OptionFlags[8], 0);
  EXPECT_EQ(config.OptionFlags[12], 1);  // kept for when the idle switch comes back
  EXPECT_FALSE(f.Check7.checked());
  // With the idle switch off, the idle RPM box shows a single blank.
  EXPECT_EQ(f.Text14[0].text(), " ");
  // The packed option byte is saved to prove that the next toggle writes nothing.
  const double packed = config.ConfigBlock[config::OptionBitsB];
  toggle(f.Check7);  // without the idle switch it does nothing
  EXPECT_FALSE(f.Check7.checked());
  EXPECT_EQ(config.ConfigBlock[config::OptionBitsB], packed);

  toggle(f.Check5);  // tip-in off: blank boxes, values kept
  EXPECT_EQ(config.OptionFlags[6], 0);
  EXPECT_EQ(f.Text8[0].text(), " ");
  choose(f.Option5[0]);
  click(f.Command28[0]);
  // Steps still apply while tip-in is off. A click and a mouse press on Command28[0] leave entry
  // 59 at 31, and the box shows six blanks instead of the value.
  loop.run([&] {
    f.Command28[0].mouseDown();
    f.Command28[0].mouseUp();
  });
  EXPECT_EQ(config.ConfigBlock[59], 31);
  EXPECT_EQ(f.Text8[0].text(), "      ");
  // Turning tip-in back on shows the kept value, 31 as 3.1.
  toggle(f.Check5);
  EXPECT_EQ(f.Text8[0].text(), "3.1");
}
