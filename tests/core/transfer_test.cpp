#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/text_file.h"
#include "config/config_codecs.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "root/signal_exit.h"
#include "support/sim_fixture.h"

using platform::kMillisecond;
using platform::sim::Direction;
using platform::sim::LineByte;

namespace {

class Transfers : public SimFixture {
 protected:
  void SetUp() override {
    openEcuPort(1);
    for (int n : {12, 39, 45, 46, 47, 48, 49, 50})
      tool.lang.MessageTable[n] = "M" + std::to_string(n);
  }

  // Runs a routine to its end; returns the virtual time it took in ms.
  double runMs(const std::function<void()>& fn) {
    const double start = loop.nowMs();
    loop.run(fn);
    return loop.nowMs() - start;
  }

  // Runs a transfer to its end; `outcome` takes how it ended.
  double transferMs(const std::function<TransferOutcome()>& fn) {
    return runMs([&] { outcome = fn(); });
  }
  TransferOutcome outcome = TransferOutcome::NoReply;

  // The link takes the stream's frames again: a stream asked for now is
  // received.
  bool streamTaken() {
    int received = 0;
    const Connection counted = tool.link.goodFrame.connect([&received] { ++received; });
    tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    loop.runForMs(500);
    const bool stopped = tool.link.send(frames::kStopLive);
    loop.runForMs(100);
    return received > 0 && stopped;
  }

  // The working copies start as the ECU's own contents.
  void loadEcuContents() {
    std::copy(ecu.config.begin(), ecu.config.end(), block().begin());
    std::copy(ecu.table.begin(), ecu.table.end(), table().begin());
  }
  // The working copies as a page has them after its read; the line's trace
  // starts afresh.
  void readEcu() {
    transferMs([&] { return tool.transfers.ecuoku(); });
    port.clearTrace();
  }

  int requestsOf(const frames::Frame& f) const {
    return static_cast<int>(std::count(ecu.commands().begin(), ecu.commands().end(), f));
  }
  std::vector<LineByte> toEcuTrace() const {
    std::vector<LineByte> bytes;
    for (const LineByte& b : port.trace())
      if (b.direction == Direction::ToDevice) bytes.push_back(b);
    return bytes;
  }
  static double gapMs(const LineByte& a, const LineByte& b) {
    return static_cast<double>(b.time - a.time) / kMillisecond;
  }

  void expectFailurePrompt(const char* message) {
    const form::Form2& p = tool.forms.form2;
    EXPECT_NE(outcome, TransferOutcome::Done);
    EXPECT_TRUE(p.visible());
    EXPECT_TRUE(p.Command4.visible());
    EXPECT_FALSE(p.Command1.visible());
    EXPECT_FALSE(p.ProgressBar1.visible());
    EXPECT_EQ(p.Label1.text(), message);
    EXPECT_EQ(p.Label2[0].text(), "M47");
    EXPECT_EQ(p.Label2[1].text(), "M48");
    EXPECT_FALSE(tool.forms.form1.enabled());
    EXPECT_FALSE(tool.forms.form1.Timer20.enabled());
  }

  config::Block& block() { return tool.configState.ConfigBlock; }
  std::array<double, 42>& table() { return tool.shared.DataTable; }
  form::Form1& f() { return tool.forms.form1; }
};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Bytes kTableRequest(frames::kReadTable.begin(), frames::kReadTable.end());
const Bytes kConfigRequest(frames::kReadConfig.begin(), frames::kReadConfig.end());

}  // namespace

TEST_F(Transfers, ReadingShowsTheProgressPrompt) {
  // Looked at 700 ms into the read, which is cut off there: how it would
  // have ended is not this test's matter.
  loop.runForMs(700, [&] { (void)tool.transfers.ecuoku(); });
  const form::Form2& p = tool.forms.form2;
  EXPECT_TRUE(p.visible());
  EXPECT_EQ(p.Label1.text(), "M45");
  EXPECT_TRUE(p.ProgressBar1.visible());
  EXPECT_FALSE(p.Command1.visible());
  EXPECT_FALSE(p.Command2.visible());
  EXPECT_FALSE(p.Command3.visible());
  EXPECT_FALSE(f().enabled());
  EXPECT_TRUE(f().Timer20.enabled());
  EXPECT_EQ(f().Timer20.interval(), 80);
  EXPECT_EQ(p.ProgressBar1.value(), 8);  // one step per 80 ms
}

TEST_F(Transfers, AGoodReadTakesBothBlocksTwice) {
  const double ms = transferMs([&] { return tool.transfers.ecuoku(); });
  EXPECT_EQ(outcome, TransferOutcome::Done);
  EXPECT_EQ(toEcu(), concat({kTableRequest, kTableRequest, kConfigRequest, kConfigRequest}));
  for (int i = 0; i < 42; ++i) EXPECT_EQ(table()[i], ecu.table[i]) << i;
  for (int i = 0; i < 81; ++i) EXPECT_EQ(block()[i], ecu.config[i]) << i;
  // Four pauses of 500 ms and four replies, nothing more.
  EXPECT_GE(ms, 2000);
  EXPECT_LT(ms, 2450);
  EXPECT_FALSE(tool.forms.form2.visible());
  EXPECT_TRUE(f().enabled());
  EXPECT_FALSE(f().Timer20.enabled());
  EXPECT_EQ(tool.linkState.CommMode, 4);
  EXPECT_EQ(tool.linkState.ConfigReadState, 0);
  EXPECT_EQ(tool.linkState.TableReadState, 0);
  // The table went on to the calibration screen.
  EXPECT_EQ(f().Text19[4].text(), " 1.2");
  EXPECT_EQ(f().Text20[4].text(), "-0.5");
}

TEST_F(Transfers, ASecondRequestWithoutAnswerFailsAfterItsTimeoutAndIsRetried) {
  ecu.faults.unansweredBlockRequests = {2};
  transferMs([&] { return tool.transfers.ecuoku(); });
  EXPECT_EQ(outcome, TransferOutcome::Done);
  EXPECT_EQ(toEcu(),
            concat({kTableRequest, kTableRequest, kTableRequest, kTableRequest, kConfigRequest, kConfigRequest}));
  const auto sent = toEcuTrace();
  EXPECT_NEAR(gapMs(sent[3], sent[6]), 1500, 0.01);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(table()[i], ecu.table[i]) << i;
}

TEST_F(Transfers, CopiesThatDifferFailFourTimesAndEndOnTheFailurePrompt) {
  ecu.faults.differingCopies = true;
  transferMs([&] { return tool.transfers.ecuoku(); });
  EXPECT_EQ(requestsOf(frames::kReadTable), 8);
  EXPECT_EQ(requestsOf(frames::kReadConfig), 0);
  expectFailurePrompt("M46");
  for (double w : table()) EXPECT_EQ(w, 0);  // the working copy keeps what it held
}

TEST_F(Transfers, AConfigurationBlockThatNeverComesFailsAfterFourTries) {
  ecu.faults.unansweredBlockRequests = {3, 4, 5, 6};
  const double ms = transferMs([&] { return tool.transfers.ecuoku(); });
  EXPECT_EQ(requestsOf(frames::kReadConfig), 4);
  expectFailurePrompt("M46");
  EXPECT_GE(ms, 2 * 500 + 4 * 1500);
  for (double e : block()) EXPECT_EQ(e, 0);
  EXPECT_GT(tool.linkState.ProgressMark, 0);
  // The table read before it does not replace the working copy either.
  for (double w : table()) EXPECT_EQ(w, 0);
}

TEST_F(Transfers, InjectorLayoutFollowsTheCylinderMask) {
  struct Case {
    std::uint8_t mask;
    int injectors;
  };
  static constexpr int kTimeBox[8] = {1, 10, 11, 12, 2, 13, 14, 15};
  for (const Case& c : {Case{63, 6}, Case{255, 8}, Case{15, 4}}) {
    ecu.config[79] = c.mask;
    transferMs([&] { return tool.transfers.ecuoku(); });
    ASSERT_EQ(outcome, TransferOutcome::Done);
    for (int i = 0; i < 8; ++i) {
      const bool shown = i < c.injectors;
      EXPECT_EQ(f().Text1[kTimeBox[i]].visible(), shown) << int(c.mask) << " injector " << i + 1;
      EXPECT_EQ((i < 4 ? f().Label4[i] : f().Label5[i - 4]).visible(), shown) << i + 1;
      EXPECT_EQ(f().Option9[2 + i].visible(), shown) << i + 1;
    }
    for (int b = 0; b < 4; ++b) {
      EXPECT_EQ(f().Command64[b].visible(), b < c.injectors / 2) << int(c.mask) << " bank " << b;
      EXPECT_EQ(f().Label18[b].visible(), b < c.injectors / 2) << b;
    }
    EXPECT_EQ(f().Label17[8].visible(), c.injectors > 4);
    EXPECT_EQ(f().Check9.visible(), c.injectors > 4);
  }
}

TEST_F(Transfers, AnUnknownCylinderMaskLeavesTheLayoutAlone) {
  f().Text1[13].setVisible(true);
  f().Command64[3].setVisible(false);
  ecu.config[79] = 7;
  transferMs([&] { return tool.transfers.ecuoku(); });
  ASSERT_EQ(outcome, TransferOutcome::Done);
  EXPECT_TRUE(f().Text1[13].visible());
  EXPECT_FALSE(f().Command64[3].visible());
  EXPECT_TRUE(f().Check9.visible());
}

TEST_F(Transfers, AWriteSendsBothBlocksWithItsFixedWaitsAndVerifiesThem) {
  readEcu();
  table()[20] = 300;
  table()[8] = 5;    // fault words are the ECU's
  table()[14] = 99;  // so is the version word
  block()[5] = 77;
  block()[79] = 63;  // the ECU keeps its own mask
  Bytes tableBytes;
  for (double w : table()) {
    tableBytes.push_back(static_cast<std::uint8_t>(static_cast<int>(w) % 256));
    tableBytes.push_back(static_cast<std::uint8_t>(static_cast<int>(w) / 256));
  }
  const auto image = config::writeImage(block());
  const Bytes imageBytes(image.begin(), image.end());

  const double ms = transferMs([&] { return tool.transfers.ecuyaz(restore::Reason::Save); });

  EXPECT_EQ(toEcu(), concat({{0x46, 0x42, 0x02},
                             imageBytes,
                             {0x46, 0x58, 0x02},
                             tableBytes,
                             kTableRequest,
                             kTableRequest,
                             kConfigRequest,
                             kConfigRequest}));
  EXPECT_EQ(tableBytes[40], 0x2C);  // word 20 = 300
  EXPECT_EQ(tableBytes[41], 0x01);
  const auto sent = toEcuTrace();
  // Bytes leave back to back; the waits run from each group's first byte.
  EXPECT_GE(gapMs(sent[0], sent[3]), 250);     // header, then the block
  EXPECT_GE(gapMs(sent[3], sent[99]), 800);    // configuration, then the table header
  EXPECT_GE(gapMs(sent[99], sent[102]), 250);  // header, then the table
  EXPECT_GE(gapMs(sent[102], sent[186]), 800 + 400);
  EXPECT_GE(ms, 250 + 800 + 250 + 800 + 400 + 2 * (2 * 500));

  EXPECT_EQ(outcome, TransferOutcome::Done);
  EXPECT_EQ(ecu.table[20], 300);
  EXPECT_EQ(ecu.config[5], 77);
  EXPECT_EQ(table()[8], 0);    // taken over from the ECU
  EXPECT_EQ(table()[14], 99);  // not compared
  EXPECT_EQ(block()[79], 15);  // replaced by the ECU's value
  EXPECT_EQ(f().Label7.text(), "M39");
  EXPECT_FALSE(f().Command25.enabled());
  EXPECT_FALSE(f().Command26.enabled());
  EXPECT_FALSE(tool.forms.form2.visible());
  EXPECT_TRUE(f().enabled());
  EXPECT_TRUE(streamTaken());
}

TEST_F(Transfers, AWriteShowsItsTwoPromptsAndHidesAllButtons) {
  readEcu();
  struct Seen {
    std::string message;
    bool fourthButton, mainEnabled, promptShown;
    int animation;
  };
  std::vector<Seen> seen;
  for (double at : {500.0, 2500.0})
    loop.scheduleIn(static_cast<platform::Nanos>(at * kMillisecond), [&] {
      const form::Form2& p = tool.forms.form2;
      seen.push_back({p.Label1.text(), p.Command4.visible(), f().enabled(), p.visible(),
                      f().Timer20.interval()});
    });
  transferMs([&] { return tool.transfers.ecuyaz(restore::Reason::Save); });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, "M49");
  EXPECT_EQ(seen[0].animation, 60);
  EXPECT_EQ(seen[1].message, "M50");
  EXPECT_EQ(seen[1].animation, 70);
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.fourthButton);
    EXPECT_FALSE(s.mainEnabled);
    EXPECT_TRUE(s.promptShown);
  }
}

// The device goes while the configuration block is on its way: the bytes
// that did not go out are no write, and no read-back pretends to check one.
TEST_F(Transfers, AWriteWhoseBytesDoNotGoOutFailsWithoutAReadBack) {
  readEcu();
  loadEcuContents();
  block()[20] = block()[20] == 1 ? 2 : 1;
  const int tableReadsBefore = requestsOf(frames::kReadTable);
  platform::Timer deviceGone(loop, "deviceGone", 100);
  deviceGone.setOneShotHandler([&] { port.close(); });
  deviceGone.setEnabled(true);
  transferMs([&] { return tool.transfers.ecuyaz(restore::Reason::Save); });
  EXPECT_EQ(outcome, TransferOutcome::NotSent);
  expectFailurePrompt("M46");
  EXPECT_EQ(requestsOf(frames::kReadTable), tableReadsBefore);
  EXPECT_FALSE(tool.transfers.writingBlocks());
  EXPECT_EQ(f().Label7.text(), "");
}

TEST_F(Transfers, AWriteTheEcuStoresWronglyEndsAsAFailure) {
  struct Case {
    const char* what;
    std::function<void(ecusim::EcuFaults&)> fault;
  };
  const Case cases[] = {
      {"table word", [](ecusim::EcuFaults& x) { x.corruptWrittenTableWord = 20; }},
      {"config entry", [](ecusim::EcuFaults& x) { x.corruptWrittenConfigEntry = 30; }},
      {"no read-back",
       [](ecusim::EcuFaults& x) {
         x.unansweredBlockRequests = {1, 2, 3, 4};
       }},
  };
  for (const Case& c : cases) {
    ecusim::EcuSimulator ecuOfCase;
    port.attach(1, ecuOfCase);
    c.fault(ecuOfCase.faults);
    loadEcuContents();
    f().Label7.setText("");
    f().Command25.setEnabled(true);
    transferMs([&] { return tool.transfers.ecuyaz(restore::Reason::Save); });
    SCOPED_TRACE(c.what);
    expectFailurePrompt("M46");
    EXPECT_EQ(f().Label7.text(), "");
    EXPECT_TRUE(f().Command25.enabled());
    tool.forms.form2.setVisible(false);
    port.attach(1, ecu);
  }
}

TEST_F(Transfers, EachWaitTakesItsTimeOnceAndStops) {
  form::ProgressBar& bar = tool.forms.form2.ProgressBar1;
  // A block request the ECU leaves unanswered is given up 1.5 s after it
  // went out, and nothing is asked again by itself.
  ecu.faults.unansweredBlockRequests = {1};
  const double givenUp = transferMs([&] { return tool.transfers.datal(); });
  EXPECT_EQ(outcome, TransferOutcome::NoReply);
  EXPECT_NEAR(givenUp, 1500, 10);
  port.clearTrace();
  loop.runForMs(2000);
  EXPECT_TRUE(toEcu().empty());
  for (platform::Timer* t : {&f().Timer4, &f().Timer9, &f().Timer12}) EXPECT_FALSE(t->enabled());

  const double waited = runMs([&] { tool.transfers.waitMs(400); });
  EXPECT_DOUBLE_EQ(waited, 400);
  EXPECT_FALSE(f().Timer1.enabled());

  bar.setValue(10);
  EXPECT_DOUBLE_EQ(runMs([&] { tool.transfers.paceWait(650); }), 650);
  EXPECT_EQ(bar.value(), 11);
  EXPECT_FALSE(f().Timer22.enabled());
}

namespace {

class ReadBackCheck : public Transfers {
 protected:
  // What this run sent.
  static std::vector<std::uint8_t> sent() {
    std::vector<std::uint8_t> bytes(24000);
    for (int i = 0; i < 24000; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 256);
    return bytes;
  }
  // What came back: the three echoed command bytes, then the program.
  static std::vector<std::uint8_t> readBack(int differAt, int length = 24000,
                                            std::uint8_t echo = 0x3F) {
    std::vector<std::uint8_t> bytes = {echo, 0x3F, 0x3F};
    for (int i = 0; i < length; ++i)
      bytes.push_back(static_cast<std::uint8_t>((i * 7 + 3) % 256 + (i == differAt ? 1 : 0)));
    return bytes;
  }
  TransferOutcome check(const std::vector<std::uint8_t>& received) {
    TransferOutcome outcome = TransferOutcome::NoReply;
    ms = runMs([&] { outcome = tool.transfers.dakont(sent(), received); });
    return outcome;
  }
  double ms = 0;
};

}  // namespace

TEST_F(ReadBackCheck, AnEqualReadBackIsCommittedAndTheScratchFilesRemoved) {
  for (const auto& file : {tool.transfers.readBackFile(), tool.transfers.sentCopyFile()})
    std::ofstream(file) << "1\r\n";
  EXPECT_EQ(check(readBack(-1)), TransferOutcome::Done);
  EXPECT_EQ(toEcu(), (Bytes{0xE9, 0xE9, 0xE9}));
  EXPECT_GE(ms, 2000 + 200);
  EXPECT_TRUE(streamTaken());
  EXPECT_FALSE(std::filesystem::exists(tool.transfers.readBackFile()));
  EXPECT_FALSE(std::filesystem::exists(tool.transfers.sentCopyFile()));
}

TEST_F(ReadBackCheck, ADifferenceAWrongLengthOrEchoIsNoMatchAndCommitsNothing) {
  struct Case {
    int differAt, length;
    std::uint8_t echo;
  };
  for (const Case& c : {Case{500, 24000, 0x3F}, Case{23999, 24000, 0x3F}, Case{-1, 23999, 0x3F},
                        Case{-1, 24001, 0x3F}, Case{-1, 24000, 0x3E}, Case{-1, 0, 0x3F}}) {
    EXPECT_EQ(check(readBack(c.differAt, c.length, c.echo)), TransferOutcome::ReadBackDiffers)
        << c.differAt << " " << c.length;
    EXPECT_TRUE(toEcu().empty()) << c.differAt << " " << c.length;
  }
  EXPECT_EQ(check({}), TransferOutcome::ReadBackDiffers);
}

// A retry after a failed try puts the bar back where the failed try found
// it, so the bar never runs ahead of what was read; a fresh read goes on from
// where the bar stands.
TEST_F(Transfers, AConfigurationRetryPutsTheProgressBackWhereTheFirstTryFoundIt) {
  form::ProgressBar& bar = tool.forms.form2.ProgressBar1;
  struct Case {
    const char* what;
    std::vector<int> unanswered;
    TransferOutcome first;
    int barAfterSecond;
  };
  for (const Case& c : {Case{"the first try failed", {1}, TransferOutcome::NoReply, 23},
                        Case{"the first try read the block", {}, TransferOutcome::Done, 31}}) {
    SCOPED_TRACE(c.what);
    ecu.faults.unansweredBlockRequests = c.unanswered;
    bar.setValue(23);
    transferMs([&] { return tool.transfers.confal(); });
    EXPECT_EQ(outcome, c.first);
    bar.setValue(31);  // the bar moved on meanwhile
    transferMs([&] { return tool.transfers.confal(); });
    EXPECT_EQ(outcome, TransferOutcome::Done);
    EXPECT_EQ(bar.value(), c.barAfterSecond);
  }

  transferMs([&] { return tool.transfers.datal(); });
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(tool.linkState.CommMode, 51);
}

// Ctrl-C, SIGTERM or SIGHUP in the middle of a write of both blocks: the
// tool says it is finishing (then that it still is), and ends only when both
// blocks are written and read back; with nothing running it ends at once.
TEST_F(Transfers, ASignalDuringTheWriteEndsTheToolOnlyWhenBothBlocksAreIn) {
  readEcu();
  table()[20] = 300;
  block()[5] = 77;
  std::vector<int> said;
  std::optional<double> endedAtMs;
  bool bothBlocksIn = false;
  SignalExit signals(
      tool, [&said](int entry) { said.push_back(entry); },
      [&] {
        endedAtMs = loop.nowMs();
        bothBlocksIn = ecu.table[20] == 300 && ecu.config[5] == 77;
      });
  const double start = loop.nowMs();
  loop.scheduleIn(300 * kMillisecond, [&] { signals.signalled(); });
  loop.scheduleIn(1500 * kMillisecond, [&] { signals.signalled(); });
  const double ms = transferMs([&] { return tool.transfers.ecuyaz(restore::Reason::Save); });
  EXPECT_FALSE(endedAtMs);
  loop.runForMs(300);
  ASSERT_TRUE(endedAtMs);
  EXPECT_GE(*endedAtMs - start, ms);
  EXPECT_TRUE(bothBlocksIn);
  EXPECT_EQ(said, (std::vector<int>{msg::kFinishingWrite, msg::kStillFinishingWrite}));

  endedAtMs.reset();
  signals.signalled();
  EXPECT_TRUE(endedAtMs);
  EXPECT_EQ(said.size(), 2u);
}
