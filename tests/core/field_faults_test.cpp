// Faults a fitter ran into, each held by the behaviour that mends it.
#include <gtest/gtest.h>

#include <algorithm>

#include "lang/messages.h"
#include "link/frames.h"
#include "support/live_stream.h"
#include "support/sim_fixture.h"

using platform::sim::PortPresence;

namespace {

class FieldFaults : public SimFixture {
 protected:
  FieldFaults() {
    tool.lang.MessageTable[61] = "no program";
    tool.load();
  }
  void onlyPort(int n, platform::SerialDevice& device) {
    for (int p = 1; p <= 18; ++p) port.setPresence(p, PortPresence::Absent);
    port.setPresence(n, PortPresence::Present);
    port.attach(n, device);
  }
  form::Form1& f1() { return tool.forms.form1; }
  int noticesShown() const {
    return static_cast<int>(std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                                          [](const auto& m) { return m.text == "no program"; }));
  }
};

}  // namespace

// An ECU without a program answers the stream request with four bytes only;
// it is found, said once, and leaves only the tools group (ECU reset).
TEST_F(FieldFaults, AnEcuWithoutAProgramIsFoundAndOffersOnlyItsTools) {
  ecusim::EcuSimulator blank{ecusim::StartWith::NoProgram};
  onlyPort(4, blank);
  loop.runForMs(3000, [&] { f1().Command3.click(); });

  EXPECT_EQ(tool.app.PortFound, 1);
  EXPECT_FALSE(tool.discovery.searching());
  EXPECT_EQ(tool.linkState.EcuWithoutProgram, 1);
  EXPECT_EQ(noticesShown(), 1);
  EXPECT_EQ(tool.app.MenuGroup, 5);
  EXPECT_FALSE(f1().Command16.visible());  // TESHIS's pages stay hidden
  EXPECT_TRUE(f1().Command20.visible());   // ECU reset
  for (form::Control* group : {&f1().Command1, &f1().Command2, &f1().Command3, &f1().Command12})
    EXPECT_FALSE(group->enabled());

  // Asked again later, the ECU is known: no second notice, the same menu.
  loop.runForMs(1000, [&] { f1().Command4.click(); });
  EXPECT_EQ(noticesShown(), 1);
  EXPECT_TRUE(f1().Command20.visible());
}

namespace {

class PetrolCheck : public LiveStream {
 protected:
  PetrolCheck() {
    tool.lang.MessageTable[24] = "idle on petrol";
    ecu.live.statusFlags = 0x0004;  // the ECU keeps waiting for a petrol idle
  }
};

}  // namespace

// The engine never runs on petrol: GERİ abandons the check, the stream
// stops, nothing is read, and the menu works again.
TEST_F(PetrolCheck, GeriAbandonsACheckThatCanNeverEnd) {
  auto& f = tool.forms.form1;
  auto& p = tool.forms.form2;
  tool.settings.ConfigLoaded = 0;
  bool returned = false;
  loop.scheduleIn(3000 * platform::kMillisecond, [&] {
    ASSERT_TRUE(p.visible());
    EXPECT_EQ(p.Label1.text(), "idle on petrol");
    EXPECT_TRUE(p.Command3.visible());
    port.clearTrace();
    p.Command3.click();
  });
  loop.runForMs(5000, [&] {
    f.Command16.click();
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(f.Frame12.visible());
  EXPECT_FALSE(p.visible());
  EXPECT_TRUE(f.enabled());
  EXPECT_EQ(tool.linkState.CommMode, frames::kModeStopped);
  EXPECT_FALSE(ecu.streaming());
  const Bytes sent = toEcu();
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 3), (Bytes{0xAA, 0x37, 0x00}));
  EXPECT_EQ(
      std::search(sent.begin(), sent.end(), frames::kReadTable.begin(), frames::kReadTable.end()),
      sent.end());
  EXPECT_EQ(tool.settings.ConfigLoaded, 0);
}

// Three quick clicks on the data page's button open it once: one petrol
// check, one read.
TEST_F(PetrolCheck, RepeatedClicksOpenThePageOnce) {
  auto& f = tool.forms.form1;
  ecu.live.statusFlags = 0;
  tool.settings.ConfigLoaded = 0;
  port.clearTrace();
  loop.runForMs(8000, [&] {
    f.Command16.click();
    loop.scheduleIn(platform::kMillisecond, [&] { f.Command16.click(); });
    loop.scheduleIn(2 * platform::kMillisecond, [&] { f.Command16.click(); });
  });
  const Bytes sent = toEcu();
  int tableReads = 0;
  for (auto it = sent.begin(); (it = std::search(it, sent.end(), frames::kReadTable.begin(),
                                                 frames::kReadTable.end())) != sent.end();
       ++it)
    ++tableReads;
  EXPECT_EQ(tableReads, 2);  // two copies of one read
  EXPECT_TRUE(f.Frame12.visible());
}

namespace {

class LinkWatch : public LiveStream {
 protected:
  void corruptFramesFrom(int first, int count) {
    for (int n = first; n < first + count; ++n) ecu.faults.badMarkFrames.push_back(n);
  }
};

}  // namespace

// Frames that fail their marks are not a working link: the watchdog says so,
// asks again for the stream, and every value turns grey until a good frame.
TEST_F(LinkWatch, CorruptFramesLeaveTheLinkLostAndTheValuesGrey) {
  using form::Color;
  using namespace form::palette;
  auto& f = tool.forms.form1;
  startStream();
  waitFrames(2);
  ASSERT_EQ(f.Text1[0].foreColor(), Color::palette(kGreen));
  ASSERT_EQ(f.Text6[3].foreColor(), Color::palette(kLightGreen));

  tool.lang.ToolMessages[msg::kLinkLostCheck - LanguageState::kMessageCount] = "M281";
  corruptFramesFrom(ecu.framesSent() + 1, 40);
  port.clearTrace();
  loop.runForMs(2500);
  EXPECT_NE(f.Text1[0].foreColor(), Color::palette(kGreen));
  EXPECT_EQ(f.Text1[0].text(), "M281");
  const Bytes sent = toEcu();
  EXPECT_NE(
      std::search(sent.begin(), sent.end(), frames::kStartLive.begin(), frames::kStartLive.end()),
      sent.end());  // the stream was asked for again
  for (int box : {0, 3, 4, 9}) EXPECT_EQ(f.Text6[box].foreColor(), Color::palette(kGrey)) << box;
  EXPECT_EQ(f.Text1[1].foreColor(), Color::palette(kGrey));

  ecu.faults.badMarkFrames.clear();
  loop.runForMs(3000);
  EXPECT_EQ(f.Text1[0].foreColor(), Color::palette(kGreen));
  EXPECT_EQ(f.Text6[3].foreColor(), Color::palette(kLightGreen));
}

// A plotted RPM box shows " N.C. " in red while the speed signal is missing
// and takes its graph's colour again when the signal returns.
TEST_F(LinkWatch, APlottedRpmBoxGetsItsGraphColourBackAfterTheSignalReturns) {
  auto& f = tool.forms.form1;
  startStream();
  tool.liveGraphs.toggle(0);
  const form::Color graph = f.Text6[0].foreColor();
  ASSERT_NE(graph, form::Color::palette(form::palette::kLightGreen));
  tool.configState.OptionFlags2[1] = 1;  // signal wired
  ecu.live.statusFlags = 0;              // but missing
  waitFrames(2);
  EXPECT_EQ(f.Text6[0].text(), " N.C. ");
  ecu.live.statusFlags = 0x0002;
  waitFrames(2);
  EXPECT_EQ(f.Text6[0].foreColor(), graph);
}
