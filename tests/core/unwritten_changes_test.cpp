#include <gtest/gtest.h>

#include <algorithm>

#include "support/settings_page.h"

namespace {

// Changes of the working copy that the ECU does not hold: shown, kept until
// the fitter drops them, and never written behind the fitter's back.
class Unwritten : public SettingsPage {
 protected:
  Unwritten() {
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
  }
  bool ecuHoldsTheWorkingBlock() const {
    return std::equal(config.ConfigBlock.begin(), config.ConfigBlock.end(), ecu.config.begin());
  }
  form::Label& marker = f.LabelNotWritten;
};

}  // namespace

TEST_F(Unwritten, AChangeIsMarkedAndLeavingTheFilePageAsksThenPutsBackWhatTheEcuHolds) {
  open(f.Command13);
  EXPECT_FALSE(marker.visible());
  choose(f.Option1[7]);
  click(f.Command36[0]);
  ASSERT_FALSE(ecuHoldsTheWorkingBlock());
  EXPECT_TRUE(marker.visible());
  EXPECT_EQ(marker.text(), "T283");

  click(f.Command23);
  ASSERT_TRUE(f.Frame2.visible());
  EXPECT_TRUE(marker.visible());

  // Not dropped: the page stays, the change with it.
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  click(f.Command27);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.back().text, "T284");
  EXPECT_TRUE(f.Frame2.visible());
  EXPECT_TRUE(marker.visible());

  // Dropped: the working copy is the ECU's again, and the next page reads it.
  dialogs.messageAnswers.push_back(platform::MessageResult::Ok);
  click(f.Command27);
  EXPECT_FALSE(f.Frame2.visible());
  EXPECT_TRUE(ecuHoldsTheWorkingBlock());
  EXPECT_FALSE(marker.visible());
  EXPECT_EQ(settings.ConfigLoaded, 0);

  // Nothing of it reaches the ECU later: the lambda page writes what the ECU held.
  const auto held = ecu.config;
  open(f.Command13);
  EXPECT_TRUE(ecuHoldsTheWorkingBlock());
  EXPECT_EQ(ecu.config, held);
}

TEST_F(Unwritten, LeavingASettingsPageWithNothingChangedGoesBackToTheMenu) {
  for (form::CommandButton* page :
       {&f.Command13, &f.Command14, &f.Command8, &f.Command31, &f.Command15}) {
    open(*page);
    click(f.Command23);
    EXPECT_FALSE(f.Frame2.visible()) << page->fullName();
    EXPECT_TRUE(f.Command1.visible()) << page->fullName();
    EXPECT_FALSE(marker.visible()) << page->fullName();
    waitFrames(0);
  }
}

TEST_F(Unwritten, LeavingTheFilePageWithoutChangesAsksNothing) {
  open(f.Command13);
  choose(f.Option1[7]);
  click(f.Command36[0]);
  click(f.Command36[1]);  // and back
  click(f.Command23);
  EXPECT_FALSE(f.Frame2.visible());
  EXPECT_TRUE(dialogs.messages.empty());
}
