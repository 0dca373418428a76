#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/timer.h"
#include "support/live_stream.h"

using namespace frames;
using form::Color;
using namespace form::palette;

namespace {

// Page openings and exchanges while the cable is out: each ends in bounded
// time with what to check, and the status box tells the link's real state.
class LinkOpenings : public LiveStream {
 protected:
  LinkOpenings() {
    tool.linkState.PortStatusText = "ECU (COM1)";
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "M" + std::to_string(LanguageState::kMessageCount + n);
  }
  void pull(double ms) { ecu.pullCable(static_cast<platform::Nanos>(ms * platform::kMillisecond)); }
  int startRequests(const std::vector<frames::Frame>& sent) {
    return static_cast<int>(std::count(sent.begin(), sent.end(), kStartLive));
  }
  int silentNotices() const {
    return static_cast<int>(std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                                          [](const auto& m) { return m.text == "M280"; }));
  }

  form::Form1& f = tool.forms.form1;
  form::TextBox& status = f.Text1[0];
};

}  // namespace

TEST_F(LinkOpenings, AnOpeningThatHearsNothingEndsWithWhatToCheckAndNeverResumes) {
  pull(60000);
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  const double clickedAt = loop.nowMs();
  loop.run([&] { f.Command16.click(); });
  EXPECT_NEAR(loop.nowMs() - clickedAt, tool.shell.kSilenceMs, 50);
  ASSERT_EQ(silentNotices(), 1);
  EXPECT_EQ(dialogs.messages.back().buttons, platform::MessageButtons::OkCancel);
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_EQ(status.text(), "M281");
  EXPECT_EQ(status.foreColor(), Color::palette(kLightRed));

  // Plugged back: the opening the fitter went back from stays given up.
  commandsSent();
  loop.runForMs(70000);
  EXPECT_EQ(commandsSent(), std::vector<frames::Frame>{});
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_EQ(status.text(), "M281");

  // A new click opens the page (its petrol check, then its stream) and the
  // status box is green again.
  loop.run([&] { f.Command16.click(); });
  waitFrames(2);
  EXPECT_TRUE(f.Frame12.visible());
  EXPECT_EQ(startRequests(commandsSent()), 2);
  EXPECT_EQ(status.text(), "ECU (COM1)");
  EXPECT_EQ(status.foreColor(), Color::palette(kGreen));
}

TEST_F(LinkOpenings, TryAgainAfterTheCableIsBackOpensThePage) {
  pull(4000);  // back before the check gives up
  dialogs.messageAnswers.push_back(platform::MessageResult::Ok);
  loop.run([&] { f.Command16.click(); });
  EXPECT_EQ(silentNotices(), 1);
  waitFrames(1);
  EXPECT_TRUE(f.Frame12.visible());
  EXPECT_EQ(status.foreColor(), Color::palette(kGreen));
}

TEST_F(LinkOpenings, AnotherPageClickedWhileAnOpeningWaitsDoesNotTalkOnTheLine) {
  pull(60000);
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  platform::Timer second(loop, "second click", 1000);
  second.setOneShotHandler([&] { f.Command71.click(); });
  second.setEnabled(true);
  loop.run([&] { f.Command16.click(); });
  EXPECT_EQ(startRequests(commandsSent()), 1);
  EXPECT_EQ(silentNotices(), 1);
  EXPECT_FALSE(tool.form5.visible());
  EXPECT_FALSE(f.Frame12.visible());
}

TEST_F(LinkOpenings, AFailedBlockReadShowsTheLinkLostUntilAGoodReply) {
  startStream();
  EXPECT_EQ(status.foreColor(), Color::palette(kGreen));
  EXPECT_TRUE(tool.link.send(kStopLive));
  tool.watchdog.stop();
  tool.linkState.CommMode = kModeStopped;
  loop.runForMs(100);
  pull(60000);
  TransferOutcome outcome{};
  loop.run([&] { outcome = tool.transfers.ecuoku(); });
  EXPECT_EQ(outcome, TransferOutcome::NoReply);
  EXPECT_EQ(status.text(), "M281");
  EXPECT_EQ(status.foreColor(), Color::palette(kLightRed));
  loop.runForMs(60000);
  loop.run([&] { outcome = tool.transfers.ecuoku(); });
  EXPECT_EQ(outcome, TransferOutcome::Done);
  EXPECT_EQ(status.text(), "ECU (COM1)");
  EXPECT_EQ(status.foreColor(), Color::palette(kGreen));
}

// The cable out just after a page asked for its stream: the first frame that
// never comes is missed as a later one would be, and the stream comes back
// once the cable does.
TEST_F(LinkOpenings, AStreamWhoseFirstFrameNeverComesShowsTheLinkLostAndComesBack) {
  loop.run([&] { f.Command16.click(); });
  ASSERT_TRUE(f.Frame12.visible());
  pull(6000);
  const int seen = framesSeen;
  loop.runForMs(2500);
  EXPECT_EQ(framesSeen, seen);
  EXPECT_EQ(status.text(), "M281");
  EXPECT_EQ(status.foreColor(), Color::palette(kLightRed));

  loop.runForMs(6000);
  waitFrames(2);
  EXPECT_EQ(status.text(), "ECU (COM1)");
  EXPECT_EQ(status.foreColor(), Color::palette(kGreen));
}
