/*
 * Drives the program update through the tool's forms against a simulated ECU and port. Each update
 * queues a file answer for the dialog and clicks the update button. The outcome arrives through
 * the finished signal, and the form2 prompt, the ECU's command log and the restore and transfer
 * files show what happened. Faults are arranged before or during the update with once(), which
 * polls a condition on the event loop: cable pulls, closed ports, read-back corruption, unwritable
 * folders and ECUs without a program. After each failure the tests check that the link is released
 * and that a retry verifies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "config/calibration_file.h"
#include "config/restore_points.h"
#include "support/program_files.h"
#include "support/service_tools.h"
#include "tools/program_update.h"

using namespace frames;
using platform::MessageResult;

namespace {

namespace fs = std::filesystem;

constexpr platform::Nanos kMs = platform::kMillisecond;

using Outcome = tools::ProgramUpdate::Outcome;

class ProgramUpdate : public ServiceTools {
 protected:
  // The program file is written before any test body, so update(programFile()) works untouched,
  // and ended holds the connection so that every outcome is kept in outcome.
  ProgramUpdate() {
    writeProgramFile(programFile());
    ended = tool.programUpdate.finished.connect([this](Outcome o) { outcome = o; });
  }
  fs::path programFile() const { return files.systemFilesDir / "TIP4" / "test.vk3m"; }
  void update(const fs::path& file) {
    // The answer is queued before the click because the dialog takes it while the click is
    // handled; a round that queues none sees the dialog cancelled, as the version 2 case expects.
    dialogs.fileAnswers.push_back(file.string());
    click(f.Command20);
  }
  // Whether the ECU received `frame` among its commands from the `from`th on.
  bool ecuGot(const Frame& frame, std::size_t from = 0) const {
    const auto& c = ecu.commands();
    // from is clamped to the log's size, so an index past the end searches nothing instead of
    // moving the iterator out of range.
    return std::find(c.begin() + static_cast<std::ptrdiff_t>(std::min(from, c.size())), c.end(),
                     frame) != c.end();
  }
  // Runs `action` once, as soon as `when` holds (checked every 10 ms).
  void once(std::function<bool()> when, std::function<void()> action) {
    // A failed check schedules the next one, so the action runs at most once, on the first 10 ms
    // tick where when() holds; if it never holds, polling goes on as long as the loop runs.
    loop.scheduleIn(10 * kMs, [this, when, action] {
      if (when())
        action();
      else
        once(when, action);
    });
  }
  // Nothing of the update holds the link or the blocks: the element test
  // page, opened next, reads both blocks afresh and its stream runs.
  void expectNothingHeld() {
    ecuCommands();
    const int before = framesSeen;
    click(f.Command17);
    loop.runForMs(1000);
    // The frame counter must grow during the second run after the click for the stream to count as
    // running.
    EXPECT_GT(framesSeen, before) << "no stream after the update";
    const std::vector<Frame> got = ecuCommands();
    EXPECT_NE(std::find(got.begin(), got.end(), kReadConfig), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), kReadTable), got.end());
    click(f.Command46);
    loop.runForMs(1000);
  }
  // An ECU left without its program answers no page, so that only the
  // link's own state can show that nothing of the update holds it.
  void expectTheLineFree(const char* what) {
    EXPECT_EQ(tool.linkState.DumpActive, 0) << what;
    EXPECT_EQ(tool.linkState.ReceivePaused, 0) << what;
  }
  // Nothing of a failed update stands in the way of another: once the ECU
  // answers again, the update run again goes through, and nothing is held
  // after it.
  void expectARetryVerified(const char* what) {
    // Faults are cleared so the retry meets a healthy ECU, and a port closed by the failing case
    // is reopened.
    ecu.faults = {};
    if (!port.isOpen()) {
      ASSERT_TRUE(port.open());
    }
    update(programFile());
    EXPECT_EQ(outcome, Outcome::Verified) << what;
    EXPECT_TRUE(ecu.program().installed()) << what;
    // Command4 closes the prompt before expectNothingHeld opens the next page.
    click(p.Command4);
    expectNothingHeld();
  }
  form::Form2& p = tool.forms.form2;
  std::optional<Outcome> outcome;
  Connection ended;
};

}  // namespace

TEST_F(ProgramUpdate, TheWholeUpdateIsVerifiedAndCommittedWhateverTheBursts) {
  // The same update is repeated for bursts of 1 to 4096 bytes per read; each round ends with the
  // prompt closed so that the next starts as the first did.
  for (int burst : {1, 16, 64, 4096}) {
    port.setBurstSize(burst);
    writeProgramFile(programFile(), 3);  // longer than needed: the rest is unused
    update(programFile());
    EXPECT_TRUE(ecu.program().installed()) << burst;
    EXPECT_EQ(ecu.program().bytes(), programBytes()) << burst;
    EXPECT_TRUE(ecuGot(kReadBackAccepted)) << burst;
    EXPECT_EQ(p.Label1.text(), "M39") << burst;
    EXPECT_EQ(outcome, Outcome::Verified) << burst;
    EXPECT_TRUE(p.Command4.visible()) << burst;
    // After a verified update both the read-back and the sent copy are removed; a differing
    // read-back keeps both, as a later test shows.
    EXPECT_FALSE(fs::exists(tool.transfers.readBackFile())) << burst;
    EXPECT_FALSE(fs::exists(tool.transfers.sentCopyFile())) << burst;
    expectNothingHeld();
    // The dialog opened on the TIP4 folder that the ECU's mask and version choose.
    EXPECT_EQ(dialogs.fileRequests.back().directory, (files.systemFilesDir / "TIP4").string());
    click(p.Command4);
  }
}

TEST_F(ProgramUpdate, TheEcuBlocksAreKeptBeforeTheUpdateOrNothingIsSent) {
  // held takes the ECU's table and configuration before the update, to compare with what the
  // restore point keeps.
  restore::Blocks held;
  std::copy(ecu.table.begin(), ecu.table.end(), held.table.begin());
  std::copy(ecu.config.begin(), ecu.config.end(), held.block.begin());
  update(programFile());
  ASSERT_TRUE(ecu.program().installed());
  const auto points = restore::list(tool.transfers.restoreFolder());
  // Exactly one point, marked Before and Update: the blocks were kept once, ahead of the update.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].name.moment, restore::Moment::Before);
  EXPECT_EQ(points[0].name.reason, restore::Reason::Update);
  FieldReader reader(points[0].file);
  const auto read = calibration_file::read(reader);
  ASSERT_TRUE(std::holds_alternative<calibration_file::Contents>(read));
  const auto& kept = std::get<calibration_file::Contents>(read);
  // Both sides are compared through calibration_file::lines, so the check covers the text that is
  // written.
  EXPECT_EQ(calibration_file::lines(kept.table, kept.block),
            calibration_file::lines(held.table, held.block));
  click(p.Command4);

  // A folder that cannot be written: the program stays as it was.
  ecusim::EcuSimulator second;
  // A second ECU on port 1 has its own log, so the search below sees only what the second update
  // sends.
  port.attach(1, second);
  fs::remove_all(tool.transfers.restoreFolder());
  // A plain file where the restore folder should be makes keeping the blocks impossible, and the
  // update must then stop before any update step reaches the ECU.
  std::ofstream(tool.transfers.restoreFolder()) << "in the way";
  update(programFile());
  EXPECT_FALSE(std::find(second.commands().begin(), second.commands().end(), kUpdateStep) !=
               second.commands().end());
  EXPECT_EQ(p.Label1.text(), "T111");
  EXPECT_TRUE(p.Command4.visible());
}

TEST_F(ProgramUpdate, TheVersionAndTheMaskDecideWhetherAFileIsAskedFor) {
  struct Case {
    std::uint16_t version;
    std::uint8_t mask;
    std::vector<std::string> messages;
    Outcome outcome;
  };
  const Case cases[] = {
      {4, 15, {"  ECU VERSION 2.03  , M66     "}, Outcome::NotOffered},
      {1, 15, {"T200", "T162     "}, Outcome::NotOffered},
      // The file dialog is cancelled. Version 2.01 is updated as 2.02 is;
      // the no-program notice ("ECU RESET loads it") would be out of place.
      {2, 15, {"  ECU VERSION 2.01  , M65     ", "T200"}, Outcome::Declined},
  };
  for (const Case& c : cases) {
    // Each case writes its version into table[14] and its mask into config[79]; mask 15 is the one
    // the folder test matches to TIP4.
    ecu.table[14] = c.version;
    ecu.config[79] = c.mask;
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    click(f.Command20);
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages) << c.version;
    EXPECT_EQ(outcome, c.outcome) << c.version;
    // Only version 2 reaches the file dialog; no case sends an update step or leaves the prompt
    // open.
    EXPECT_EQ(dialogs.fileRequests.size(), c.version == 2 ? 1u : 0u) << c.version;
    EXPECT_FALSE(ecuGot(kUpdateStep)) << c.version;
    EXPECT_FALSE(p.visible()) << c.version;
    expectNothingHeld();
  }
}

TEST_F(ProgramUpdate, ABadFileIsRefusedBeforeAnythingIsSent) {
  writeProgramFile(programFile(), 0, 500, "abc");
  update(programFile());
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, "T166 500 - test.vk3m     ");
  EXPECT_EQ(outcome, Outcome::BadFile);
  EXPECT_FALSE(ecuGot(kUpdateStep));
  EXPECT_TRUE(ecu.program().installed());
  EXPECT_FALSE(p.visible());
}

TEST_F(ProgramUpdate, AFileOutsideTheFolderIsUsedOnlyWhenConfirmed) {
  const fs::path elsewhere = files.userFilesDir / "other.vk3m";
  writeProgramFile(elsewhere);
  // The first two messages are accepted, and the third, the question about a file outside TIP4, is
  // cancelled.
  dialogs.messageAnswers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Cancel};
  update(elsewhere);
  EXPECT_EQ(dialogs.messages.back().text, "T163 (TIP4)");
  EXPECT_EQ(outcome, Outcome::Declined);
  EXPECT_FALSE(ecuGot(kUpdateStep));
}

TEST_F(ProgramUpdate, AReadBackThatDiffersOrRunsLongFailsWithoutTheCommit) {
  // One fault changes a stored byte and the other sends 5 bytes past the read-back; each must fail
  // the comparison.
  const std::function<void()> faults[] = {
      [this] { ecu.faults.corruptStoredProgramByte = 12345; },
      [this] { ecu.faults.extraReadBackBytes = 5; },
  };
  for (const auto& fault : faults) {
    // from marks where this round's commands begin, so the previous round's commit is not counted.
    const std::size_t from = ecu.commands().size();
    ecu.faults = {};
    fault();
    update(programFile());
    EXPECT_EQ(p.Label1.text(), "M12");
    // What state the ECU is in, and the way out.
    EXPECT_EQ(p.Label2[0].text(), "T206");
    EXPECT_EQ(p.Label2[1].text(), "T207");
    EXPECT_EQ(outcome, Outcome::ReadBackDiffers);
    EXPECT_TRUE(p.Command4.visible());
    EXPECT_FALSE(ecuGot(kReadBackAccepted, from));
    EXPECT_FALSE(ecu.program().installed());
    // Both copies stay on disk after a mismatch.
    EXPECT_TRUE(fs::exists(tool.transfers.readBackFile()));
    EXPECT_TRUE(fs::exists(tool.transfers.sentCopyFile()));
    expectTheLineFree("after a bad read-back");
    click(p.Command4);
    loop.runForMs(5000);
    expectARetryVerified("after a bad read-back");
  }
}

TEST_F(ProgramUpdate, FailuresOnTheLineEndOnThePromptWithItsCloseButton) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;
    Outcome outcome;
  };
  // readBackAt(bytes) returns an arrange step that pulls the cable for 120 s once a read-back is
  // active and has at least bytes bytes in; 0 pulls it as soon as the read-back starts.
  const auto readBackAt = [this](int bytes) {
    return [this, bytes] {
      once(
          [this, bytes] {
            return tool.linkState.DumpActive == 1 && tool.linkState.DumpReceived >= bytes;
          },
          [this] { ecu.pullCable(120'000 * kMs); });
    };
  };
  // The block 24 case cuts at 963 + 23 * 960 + 100 = 23143 bytes, inside the 24003-byte read-back.
  // The port case closes the port once the sending text shows and the bar reaches 10.
  const Case cases[] = {
      {"silent ECU", [this] { ecu.pullCable(120'000 * kMs); }, "T160", Outcome::NoAnswer},
      {"read-back stops", readBackAt(0), "T167", Outcome::LinkFailed},
      // The pull cuts the read-back inside its bytes.
      {"read-back cut at its middle", readBackAt(12'000), "T167", Outcome::LinkFailed},
      {"read-back cut at block 24", readBackAt(963 + 23 * 960 + 100), "T167", Outcome::LinkFailed},
      {"port fails",
       [this] {
         once(
             [this] { return p.Label1.text().starts_with("T201") && p.ProgressBar1.value() >= 10; },
             [this] { port.close(); });
       },
       "T168", Outcome::LinkFailed},
  };
  for (const Case& c : cases) {
    const std::size_t from = ecu.commands().size();
    c.arrange();
    update(programFile());
    EXPECT_EQ(p.Label1.text(), c.message) << c.what;
    EXPECT_EQ(outcome, c.outcome) << c.what;
    // Before the opening nothing changed in the ECU; after it, the fitter
    // learns that the car may not run and what to do.
    const bool erased = c.outcome != Outcome::NoAnswer;
    EXPECT_EQ(p.Label2[0].text(), erased ? "T206" : "M47") << c.what;
    EXPECT_EQ(p.Label2[1].text(), erased ? "T207" : "M48") << c.what;
    EXPECT_FALSE(tool.programUpdate.replacingProgram()) << c.what;
    EXPECT_TRUE(p.visible()) << c.what;
    EXPECT_TRUE(p.Command4.visible()) << c.what;
    EXPECT_FALSE(ecuGot(kReadBackAccepted, from)) << c.what;
    expectTheLineFree(c.what);
    click(p.Command4);
    EXPECT_FALSE(p.visible()) << c.what;
    // 130 s outlasts the 120 s pull, so the retry finds the cable back.
    loop.runForMs(130'000);
    expectARetryVerified(c.what);
  }
}

TEST_F(ProgramUpdate, TheUpdateSaysHowFarItIsAndEndsOnlyOnceAllIsDone) {
  std::string atHalf, atEnd;
  bool replacingWhileSending = false, filesGoneAtTheEnd = false;
  // Taken when the text first shows 50 %, while the program is being sent; replacingProgram must
  // be true then.
  once([this] { return p.Label1.text().starts_with("T201 50 %"); },
       [&] {
         atHalf = p.Label1.text();
         replacingWhileSending = tool.programUpdate.replacingProgram();
       });
  // Taken during the read-back, once more than 12000 of its bytes have come.
  once(
      [this] {
        return p.Label1.text().starts_with("T202") && tool.linkState.DumpReceived > 12'000;
      },
      [&] { atEnd = p.Label1.text(); });
  // The observer fires when Command4 turns visible and records whether, at that moment, both
  // transfer files are gone and Label1 already reads M39.
  const int watch = p.addObserver([&](form::Control& c, form::Property property) {
    if (&c == &p.Command4 && property == form::Property::Visible && c.visible())
      filesGoneAtTheEnd = !fs::exists(tool.transfers.sentCopyFile()) &&
                          !fs::exists(tool.transfers.readBackFile()) && p.Label1.text() == "M39";
  });
  update(programFile());
  // Removed before the locals it captures by reference go out of scope.
  p.removeObserver(watch);
  ASSERT_EQ(outcome, Outcome::Verified);
  // 25 blocks at 650 ms, 1 s, the read-back's 25 s of line time and 2.2 s.
  EXPECT_EQ(atHalf, "T201 50 %, T203 45 T204\nT205");
  // The read-back's share and its time left, counted down each second.
  ASSERT_TRUE(atEnd.starts_with("T202 ")) << atEnd;
  // substr(5) begins just past "T202 ", so stoi reads the share up to the space after it.
  const int share = std::stoi(atEnd.substr(5));
  EXPECT_GE(share, 45) << atEnd;  // set by the clock within the last second
  EXPECT_LE(share, 50) << atEnd;
  EXPECT_NE(atEnd.find(" %, T203 1"), std::string::npos) << atEnd;
  EXPECT_TRUE(atEnd.ends_with(" T204\nT205")) << atEnd;
  EXPECT_TRUE(replacingWhileSending);
  EXPECT_FALSE(tool.programUpdate.replacingProgram());
  // The close button and the word come only after the cleanup.
  EXPECT_TRUE(filesGoneAtTheEnd);
  // The new program may hold other blocks: the next restore point reads them.
  EXPECT_FALSE(tool.transfers.ecuHolds().has_value());
}

TEST_F(ProgramUpdate, OnlyAnEcuRunningItsNewProgramMakesTheUpdateVerified) {
  struct Case {
    const char* what;
    std::function<void()> act;  // once the read-back agrees, 2 s before the commit
    std::string message;
    Outcome outcome;
    bool committed;
  };
  // A closed port ends as LinkFailed with nothing committed. A 2.5 s pull across the commit ends
  // as NotConfirmed, uncommitted. A 60 s pull once kReadBackAccepted is logged leaves the program
  // committed, yet still NotConfirmed.
  const Case cases[] = {
      {"port closed before the commit", [this] { port.close(); }, "T168", Outcome::LinkFailed,
       false},
      {"cable out across the commit", [this] { ecu.pullCable(2500 * kMs); }, "T208",
       Outcome::NotConfirmed, false},
      {"cable out right after the commit",
       [this] {
         once([this] { return ecuGot(kReadBackAccepted); },
              [this] { ecu.pullCable(60'000 * kMs); });
       },
       "T208", Outcome::NotConfirmed, true},
  };
  for (const Case& c : cases) {
    // Cleared each round so that a round reporting nothing fails instead of passing on the last
    // outcome.
    outcome.reset();
    once(
        [this] {
          // Holds only once the dump has ended with all kReadBackBytes bytes received.
          return p.Label1.text().starts_with("T202") && tool.linkState.DumpActive == 0 &&
                 tool.linkState.DumpReceived == ecu_link::Link::kReadBackBytes;
        },
        c.act);
    update(programFile());
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_EQ(p.Label1.text(), c.message) << c.what;
    EXPECT_EQ(p.Label2[0].text(), "T206") << c.what;
    EXPECT_TRUE(p.Command4.visible()) << c.what;
    EXPECT_EQ(ecu.program().installed(), c.committed) << c.what;
    click(p.Command4);
    // 61 s outlasts the longest pull, 60 s, before the port is reopened for the next round.
    loop.runForMs(61'000);
    if (!port.isOpen()) {
      ASSERT_TRUE(port.open());
    }
  }
}

TEST_F(ProgramUpdate, NothingIsSentWhenTheCopyToCompareCannotBeKept) {
  // A scratch folder removed since the start is made again.
  fs::remove_all(files.scratchDir);
  // The first update recreates the removed scratch folder and verifies.
  update(programFile());
  EXPECT_EQ(outcome, Outcome::Verified);
  click(p.Command4);

  fs::remove_all(files.scratchDir);
  // A plain file at the scratch path blocks the folder, so the copy to compare against has nowhere
  // to go.
  std::ofstream(files.scratchDir) << "in the way";
  const std::size_t before = ecu.commands().size();
  update(programFile());
  EXPECT_EQ(outcome, Outcome::ScratchUnusable);
  EXPECT_EQ(dialogs.messages.back().text, "T209 " + files.scratchDir.string() + "     ");
  // Only commands after before are searched, so the steps of the earlier verified update do not
  // count.
  EXPECT_TRUE(std::none_of(ecu.commands().begin() + static_cast<std::ptrdiff_t>(before),
                           ecu.commands().end(), [](const Frame& c) { return c == kUpdateStep; }));
  EXPECT_TRUE(ecu.program().installed());
  EXPECT_FALSE(p.visible());
  expectNothingHeld();
}

TEST_F(ProgramUpdate, TheRightImageNamedByAnyPathRaisesNoQuestion) {
  fs::create_directories(files.systemFilesDir / "TIP6");
  // The .. leads back to TIP4, so the file lies in its expected folder and no T163 question is
  // raised.
  const fs::path roundabout = files.systemFilesDir / "TIP6" / ".." / "TIP4" / "test.vk3m";
  update(roundabout);
  EXPECT_EQ(outcome, Outcome::Verified);
  ASSERT_EQ(dialogs.messages.size(), 2u);  // the version notice and the confirmation
  EXPECT_EQ(dialogs.messages[1].text, "T200");
}

namespace {
class ProgramUpdateWithoutProgram : public ServiceTools {
 protected:
  ecusim::EcuSimulator bare{ecusim::StartWith::NoProgram};
  std::optional<Outcome> outcome;
  // outcome is declared before ended, so the member the handler writes already exists when the
  // connection is made.
  Connection ended = tool.programUpdate.finished.connect([this](Outcome o) { outcome = o; });
};
}  // namespace

TEST_F(ProgramUpdateWithoutProgram, TheEcuIsFoundUpdatedAndFoundAgainWithItsProgram) {
  port.close();
  // Port 1 reports absent and the bare ECU sits on port 2, so the search must look past port 1;
  // PortFound is reset to 0 before it.
  port.setPresence(1, platform::sim::PortPresence::Absent);
  port.attach(2, bare);
  tool.app.PortFound = 0;
  const fs::path file = files.systemFilesDir / "TIP6" / "six.vk3m";
  writeProgramFile(file);

  click(f.Command3);  // the search finds the ECU and says it has no program
  ASSERT_EQ(tool.linkState.EcuWithoutProgram, 1);
  EXPECT_FALSE(f.Command3.enabled());
  EXPECT_TRUE(f.Command20.visible());

  dialogs.messages.clear();
  dialogs.fileAnswers.push_back(file.string());
  click(f.Command20);
  EXPECT_EQ(tool.forms.form2.Label1.text(), "M39");
  EXPECT_EQ(outcome, Outcome::Verified);
  // With no cylinder count known, the dialog opens on systemFilesDir itself rather than on a TIP
  // folder.
  EXPECT_EQ(dialogs.fileRequests.back().directory, files.systemFilesDir.string());
  ASSERT_EQ(dialogs.messages.size(), 1u);  // only the confirmation
  EXPECT_EQ(dialogs.messages[0].text, "T200");
  // Nothing tells this ECU's cylinders, and the dialog says so.
  EXPECT_EQ(dialogs.fileRequests.back().title, "T211");
  EXPECT_TRUE(bare.program().installed());
  EXPECT_EQ(bare.program().bytes(), programBytes());
  // After the update the ECU counts as found with its program: PortFound is 1, the no-program flag
  // is cleared, the search button is enabled again, and ConfigLoaded stays 0.
  EXPECT_EQ(tool.app.PortFound, 1);
  EXPECT_EQ(tool.linkState.EcuWithoutProgram, 0);
  EXPECT_TRUE(f.Command3.enabled());
  EXPECT_EQ(tool.settings.ConfigLoaded, 0);
}

TEST_F(ProgramUpdateWithoutProgram, TheFolderFollowsTheCylindersLastReadAndAnotherIsQuestioned) {
  // An update of an 8-cylinder ECU kept its blocks before it began.
  restore::Blocks eight;
  std::copy(bare.table.begin(), bare.table.end(), eight.table.begin());
  std::copy(bare.config.begin(), bare.config.end(), eight.block.begin());
  // Mask 255 with version 2 is the pair the folder test matches to TIP8.
  eight.block[79] = 255;
  eight.table[14] = 2;
  // This Before point of an update stands for the cylinders last read, which the dialog below
  // follows.
  ASSERT_TRUE(restore::keep(tool.transfers.restoreFolder(), eight, restore::Moment::Before,
                            restore::Reason::Update, restore::Clock::time_point(kStartDay)));
  port.close();
  port.attach(1, bare);
  tool.app.PortFound = 0;
  const fs::path four = files.systemFilesDir / "TIP4" / "four.vk3m";
  writeProgramFile(four);

  // The third message, the question about a TIP4 file where TIP8 is expected, is cancelled.
  dialogs.messageAnswers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Cancel};
  dialogs.fileAnswers.push_back(four.string());
  click(f.Command20);
  ASSERT_FALSE(dialogs.fileRequests.empty());
  EXPECT_EQ(dialogs.fileRequests.back().directory, (files.systemFilesDir / "TIP8").string());
  EXPECT_EQ(dialogs.fileRequests.back().title, "T212 TIP8");
  EXPECT_EQ(dialogs.messages.back().text, "T163 (TIP8)");
  EXPECT_EQ(outcome, Outcome::Declined);
  EXPECT_TRUE(std::find(bare.commands().begin(), bare.commands().end(), kUpdateStep) ==
              bare.commands().end());
}
