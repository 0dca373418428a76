/*
 * Drives the step-by-step programming wizard on the simulated ECU by clicking form buttons. It
 * checks which frames and buttons each step shows, when the configuration block and data table are
 * written, and how each way out restores the menu. The fixture fills the tool messages with "T"
 * plus their index so shown labels can be matched, selects menu group 1 and leaves only the
 * programming group's buttons visible. start clicks Command6 and requires step 1; forward and back
 * click the two Command68 buttons; step reads WizardStep. nextWizardStep is also checked on its
 * own, without the form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/wizard_step.h"
#include "support/settings_page.h"

namespace {

// The step-by-step programming on the simulated ECU, started from the
// programming group.
class Wizard : public SettingsPage {
 protected:
  Wizard() {
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
    tool.app.MenuGroup = 1;
    // The settings page buttons start hidden and the programming group's start visible, the state
    // the tests compare against on every way out.
    for (form::CommandButton* b : settingsPageButtons()) b->setVisible(false);
    for (form::CommandButton* b : programmingButtons()) b->setVisible(true);
  }
  std::vector<form::CommandButton*> programmingButtons() {
    return {&f.Command6, &f.Command7, &f.Command48};
  }
  std::vector<form::CommandButton*> settingsPageButtons() {
    return {&f.Command8, &f.Command13, &f.Command14, &f.Command15, &f.Command31, &f.Command24};
  }
  void start() {
    click(f.Command6);
    // A failed ASSERT_EQ inside this void helper returns only from start, so the calling test
    // keeps running.
    ASSERT_EQ(step(), 1);
  }
  void forward() { click(f.Command68[0]); }
  void back() { click(f.Command68[1]); }
  int step() const { return tool.settings.WizardStep; }
  // Counts every configuration write the ECU has had since the fixture began, so tests compare
  // before and after values rather than absolute counts.
  int blockWrites() const {
    return static_cast<int>(
        std::count(ecu.commands().begin(), ecu.commands().end(), frames::kWriteConfig));
  }
  // The ECU holds what the tool holds, both blocks.
  void expectEcuHoldsTheBlocks() {
    for (int i = 0; i < 81; ++i) EXPECT_EQ(config.ConfigBlock[i], ecu.config[i]) << "entry " << i;
    for (int i = 0; i < 42; ++i) EXPECT_EQ(tool.shared.DataTable[i], ecu.table[i]) << "word " << i;
  }
  // Gives the four combo boxes text and presses Command25, the file page's SAVE; the texts
  // themselves are arbitrary.
  void saveFile() {
    f.Combo1.setText("a");
    f.Combo2.setText("b");
    f.Combo10.setText("c");
    f.Combo3.setText("x");
    click(f.Command25);
  }
  // The automatic calibration's screen is up and its stream requested.
  bool calibrating() const { return f.Frame11.visible(); }
};

}  // namespace

TEST(WizardSteps, TheFuelLevelPageIsSkippedBothWays) {
  struct Case {
    int from;
    bool forward;
    int to;
  };
  // Step 5 is never reached: 4 goes forward to 6 and 6 goes back to 4; every other move is one
  // step.
  for (const Case c : {Case{1, true, 2}, Case{2, true, 3}, Case{3, true, 4}, Case{4, true, 6},
                       Case{6, false, 4}, Case{4, false, 3}, Case{2, false, 1}})
    EXPECT_EQ(config::nextWizardStep(static_cast<std::uint8_t>(c.from), c.forward), c.to)
        << c.from << (c.forward ? " forward" : " back");
}

TEST_F(Wizard, WalksThePagesForwardAndBackWithoutTheFuelLevelPage) {
  struct Shown {
    int step;
    std::vector<form::Frame*> frames;
    bool backButton;
  };
  const std::vector<Shown> pages{{1, {&f.Frame1, &f.Frame6}, false},
                                 {2, {&f.Frame1, &f.Frame32}, true},
                                 {3, {&f.Frame1, &f.Frame3, &f.Frame14}, true},
                                 {4, {&f.Frame1, &f.Frame7, &f.Frame8[0]}, true}};
  // Of the five frames checked, only those listed for the page may be visible; Frame9 is never
  // listed, so it must stay hidden on every page.
  auto expectPage = [&](const Shown& p) {
    EXPECT_EQ(step(), p.step);
    for (form::Frame* frame : {&f.Frame6, &f.Frame32, &f.Frame3, &f.Frame7, &f.Frame9})
      EXPECT_EQ(frame->visible(), std::count(p.frames.begin(), p.frames.end(), frame) > 0)
          << "step " << p.step << " " << frame->fullName();
    EXPECT_FALSE(f.Command1.visible()) << "step " << p.step;
    EXPECT_TRUE(f.Command68[0].visible() && f.Command68[0].enabled()) << "step " << p.step;
    EXPECT_EQ(f.Command68[1].visible(), p.backButton) << "step " << p.step;
    EXPECT_TRUE(f.Command23.visible() && f.Command23.enabled()) << "step " << p.step;
    EXPECT_TRUE(f.LabelWizardStep.visible()) << "step " << p.step;
    // The counter always reads against four pages, whichever step is shown.
    EXPECT_EQ(f.LabelWizardStep.text(), "T288 " + std::to_string(p.step) + "/4");
  };

  // An earlier detection's verdict does not show as this run's.
  f.Label19.setText("M39");
  start();
  EXPECT_EQ(f.Label19.text(), " ");
  EXPECT_FALSE(f.Command33.visible());
  // Starting hides the programming group's buttons and blanks Label19 to a single space.
  for (form::CommandButton* b : programmingButtons()) EXPECT_FALSE(b->visible());
  expectPage(pages[0]);
  for (int i = 1; i < 4; ++i) {
    forward();
    expectPage(pages[i]);
  }
  // Going back retraces the same pages and ends on step 1, where there is no back button.
  for (int i = 2; i >= 0; --i) {
    back();
    expectPage(pages[i]);
  }
}

TEST_F(Wizard, CancelAtTheStartChangesNothing) {
  // The queued Cancel answers the M6 confirmation that Command6 raises before anything is sent.
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  const std::size_t commandsBefore = ecu.commands().size();
  click(f.Command6);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "M6");
  EXPECT_EQ(dialogs.messages[0].title, "TAVREN");
  EXPECT_EQ(dialogs.messages[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(step(), 0);
  // The command count is taken before the click, so an equal count means nothing at all went to
  // the ECU.
  EXPECT_EQ(ecu.commands().size(), commandsBefore);
  EXPECT_FALSE(f.Frame1.visible());
  for (form::CommandButton* b : programmingButtons()) EXPECT_TRUE(b->visible());
}

TEST_F(Wizard, StepThreeWritesBothBlocksEvenWithoutAnEdit) {
  // A non-zero last table word shows that the write sends the tool's own table, which holds 0
  // there.
  ecu.table[41] = 7;
  start();
  forward();
  // The detection results the tool keeps go back into the table.
  tool.calibrationValues.DetectionValues[0] = 251;
  tool.calibrationValues.DetectionValues[18] = 35200;
  const int writesBefore = blockWrites();
  // Moving from step 2 to step 3 triggers exactly one configuration write.
  forward();
  EXPECT_EQ(blockWrites(), writesBefore + 1);
  EXPECT_EQ(step(), 3);
  EXPECT_TRUE(f.Frame3.visible());
  EXPECT_EQ(ecu.table[22], 251);
  EXPECT_EQ(ecu.table[40], 35200);
  EXPECT_EQ(ecu.table[41], 0);
  expectEcuHoldsTheBlocks();
  // Nothing was edited: the ECU already holds the setting.
  EXPECT_EQ(settings.SettingsChanged, 0);
}

TEST_F(Wizard, AFailedWriteStaysOnTheVehiclePage) {
  // The simulated ECU stores entry 5 wrongly, so the write fails and form2's Command4 prompt
  // appears.
  ecu.faults.corruptWrittenConfigEntry = 5;
  start();
  forward();
  forward();
  EXPECT_TRUE(tool.forms.form2.Command4.visible());  // the write's failure prompt
  click(tool.forms.form2.Command4);
  // Dismissing the prompt leaves the wizard on step 2 with both navigation buttons, so the same
  // forward can be tried again.
  EXPECT_EQ(step(), 2);
  EXPECT_TRUE(f.Frame1.visible());
  EXPECT_TRUE(f.Frame32.visible());
  EXPECT_FALSE(f.Frame3.visible());
  EXPECT_TRUE(f.Command68[0].visible() && f.Command68[1].visible());

  // The fitter tries again once the ECU stores what it is sent.
  ecu.faults.corruptWrittenConfigEntry = -1;
  forward();
  EXPECT_EQ(step(), 3);
  EXPECT_TRUE(f.Frame3.visible());
  expectEcuHoldsTheBlocks();
}

TEST_F(Wizard, GivingUpAtThePetrolCheckStopsTheStartAndTheWrite) {
  auto giveUpAtThePetrolCheck = [&] {
    ecu.live.statusFlags = 0x0004;  // the engine does not idle on petrol
    // Two seconds into the check, form2's Command3 is clicked, giving up on it.
    loop.scheduleIn(2000 * platform::kMillisecond, [&] { tool.forms.form2.Command3.click(); });
  };
  giveUpAtThePetrolCheck();
  click(f.Command6);
  // Giving up before the wizard opens keeps step 0 and the programming buttons.
  EXPECT_EQ(step(), 0);
  EXPECT_FALSE(f.Frame1.visible());
  for (form::CommandButton* b : programmingButtons()) EXPECT_TRUE(b->visible());

  ecu.live.statusFlags = 0;
  start();
  forward();
  const int writesBefore = blockWrites();
  giveUpAtThePetrolCheck();
  forward();
  // Giving up on the way to step 3 sends no configuration write and stays on step 2.
  EXPECT_EQ(blockWrites(), writesBefore);
  EXPECT_EQ(step(), 2);
  EXPECT_TRUE(f.Frame32.visible());
}

TEST_F(Wizard, TheFinishSavesAChangedSettingFirstThenCalibrates) {
  struct Case {
    bool edit;
    bool filePage;
  };
  // Without an edit the finish goes straight to calibration; with one it first stops on the file
  // page at step 6.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.edit ? "edited" : "unchanged");
    start();
    forward();
    if (c.edit) click(f.Command70[0]);  // the minimum gas time, one step up
    // From step 2 these three forwards reach step 4 and then leave it, landing on the file page
    // only when something was edited.
    forward();
    forward();
    forward();
    if (c.filePage) {
      EXPECT_EQ(step(), 6);
      EXPECT_TRUE(f.Frame2.visible());
      EXPECT_TRUE(f.Command25.enabled());
      // On this page SAVE is offered and Command26 is not, and calibration has not yet started.
      EXPECT_FALSE(f.Command26.enabled());
      EXPECT_FALSE(calibrating());
      saveFile();
      EXPECT_FALSE(f.Frame2.visible());
      // After saving, the ECU holds the edited blocks before calibration opens.
      expectEcuHoldsTheBlocks();
    }
    EXPECT_TRUE(calibrating());
    // Calibration ends the wizard: step returns to 0 while the programming buttons stay hidden.
    EXPECT_EQ(step(), 0);
    for (form::CommandButton* b : programmingButtons()) EXPECT_FALSE(b->visible());
    click(f.Command29);  // leaves the calibration screen
    // Two seconds of loop time let the close take effect before calibrating is checked.
    loop.runForMs(2000);
    EXPECT_FALSE(calibrating());
  }
}

TEST_F(Wizard, ACalibrationThatCannotOpenGivesTheMenuBack) {
  start();
  for (int i = 0; i < 3; ++i) forward();
  ecu.live.statusFlags = 0x0004;  // the engine does not idle on petrol
  // Giving up the petrol check on the last forward keeps calibration from opening, and the menu
  // comes back with Command1 shown.
  loop.scheduleIn(2000 * platform::kMillisecond, [&] { tool.forms.form2.Command3.click(); });
  forward();
  EXPECT_FALSE(calibrating());
  EXPECT_EQ(step(), 0);
  EXPECT_TRUE(f.Command1.visible());
  for (form::CommandButton* b : programmingButtons()) EXPECT_TRUE(b->visible());
}

TEST_F(Wizard, EveryWayOutEndsTheWizard) {
  // ÇIKIŞ with nothing changed: back to the programming group's buttons.
  start();
  forward();
  click(f.Command23);
  EXPECT_EQ(step(), 0);
  EXPECT_FALSE(f.Frame1.visible());
  for (form::CommandButton* b : programmingButtons()) EXPECT_TRUE(b->visible());
  for (form::CommandButton* b : settingsPageButtons()) EXPECT_FALSE(b->visible());

  // ÇIKIŞ after an edit hands over to the file page; its SAVE is a plain save.
  start();
  forward();
  click(f.Command70[0]);
  click(f.Command23);
  EXPECT_EQ(step(), 0);
  // A fatal assert, because the save below needs the file page to be up.
  ASSERT_TRUE(f.Frame2.visible());
  saveFile();
  EXPECT_FALSE(calibrating());

  // Leaving the finish's file page without saving: a later SAVE elsewhere
  // starts no calibration.
  start();
  forward();
  click(f.Command70[0]);
  for (int i = 0; i < 3; ++i) forward();
  ASSERT_EQ(step(), 6);
  // Command27 leaves the file page without saving, which ends the wizard at step 0.
  click(f.Command27);
  EXPECT_EQ(step(), 0);
  // A plain save opened from elsewhere must not pick up the abandoned finish and start
  // calibrating.
  tool.filesPage.openForSaving(restore::Reason::Save);
  saveFile();
  EXPECT_FALSE(calibrating());
}

TEST_F(Wizard, DetectionLocksTheWizardButtonsWhileTheEcuWatches) {
  start();
  // Command30 starts the detection; while it runs, forward and ÇIKIŞ are disabled.
  loop.run([&] { f.Command30.click(); });
  for (form::CommandButton* b : {&f.Command68[0], &f.Command23}) EXPECT_FALSE(b->enabled());
  // After 3.1 s the detection is over and both buttons are enabled again, so forward can move to
  // step 2.
  loop.runForMs(3100);
  for (form::CommandButton* b : {&f.Command68[0], &f.Command23}) EXPECT_TRUE(b->enabled());
  forward();
  EXPECT_EQ(step(), 2);
}
