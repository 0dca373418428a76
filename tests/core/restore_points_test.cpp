/*
 * Tests the restore points the tool keeps around every ECU write. It covers how point names are
 * built and parsed, how old points are pruned, the before and after pair that each write path
 * leaves, what happens when a write fails or its folder is blocked, restoring a point, and the
 * difference report and compare page. The fixture drives the tool through its forms, running each
 * click inside the loop that serves the simulated ECU. It then lists the restore folder and
 * compares point files with the ECU by their calibration-file lines. Lists come newest first, so
 * index 0 is the After point and the last is the oldest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "common/codepage.h"
#include "common/numeric.h"
#include "config/block_difference.h"
#include "config/calibration_file.h"
#include "config/restore_points.h"
#include "pages/difference_report.h"
#include "support/live_stream.h"

namespace fs = std::filesystem;

namespace {

// The tool with the simulated ECU on COM1 and the tool's messages named by
// their numbers.
class RestorePoints : public LiveStream {
 protected:
  // Tool messages are numbered after the kMessageCount language messages, so tool message n reads
  // "T" followed by kMessageCount + n; expectations such as "T111" or "T287" match these texts.
  RestorePoints() {
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
    ecu.table[0] = 18000;
    ecu.table[7] = 5;  // a stored fault, the ECU's own
    ecu.table[22] = 3;
  }

  // The click runs under the loop, so any transfer its handler starts is served by the simulated
  // ECU before the test goes on.
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  form::Form1& f = tool.forms.form1;
  // Each case that needs an empty start removes this folder, so it then holds only the points of
  // its own write.
  fs::path folder() const { return tool.transfers.restoreFolder(); }
  std::vector<restore::Point> points() const { return restore::list(folder()); }

  // Copies what the simulated ECU holds, table and configuration in order, into the Blocks shape
  // that point files and working copies use.
  restore::Blocks ecuBlocks() const {
    restore::Blocks b;
    std::copy(ecu.table.begin(), ecu.table.end(), b.table.begin());
    std::copy(ecu.config.begin(), ecu.config.end(), b.block.begin());
    return b;
  }
  // What the ECU holds as the tool's calibration file has it.
  static calibration_file::Lines linesOf(const restore::Blocks& b) {
    return calibration_file::lines(b.table, b.block);
  }
  // A file that does not read as Contents records a failure and yields empty lines, so the
  // comparison that follows fails instead of std::get throwing.
  static calibration_file::Lines fileLines(const fs::path& file) {
    FieldReader reader(file);
    auto read = calibration_file::read(reader);
    EXPECT_TRUE(std::holds_alternative<calibration_file::Contents>(read)) << file;
    if (!std::holds_alternative<calibration_file::Contents>(read)) return {};
    const auto& c = std::get<calibration_file::Contents>(read);
    return calibration_file::lines(c.table, c.block);
  }
  // A setting other than the ECU's: the working copies and a file of it.
  restore::Blocks changedSetting() const {
    restore::Blocks b = ecuBlocks();
    // Toggles between two codes so the value differs whatever the ECU had: 172 becomes 180, and
    // any other value becomes 172.
    b.block[config::SwitchTempCode] = b.block[config::SwitchTempCode] == 172 ? 180 : 172;
    b.table[data_table::GasToPetrolTime] += 2000;
    return b;
  }
  // Sets the table, the configuration block and the decoded calibration values together, so no
  // part of the tool sees a mix of two settings.
  void takeAsWorkingCopies(const restore::Blocks& b) {
    tool.shared.DataTable = b.table;
    tool.configState.ConfigBlock = b.block;
    tool.calibrationValues = data_table::decode(b.table);
  }
  fs::path writeUserFile(const std::string& relative, const restore::Blocks& b) {
    // The relative path mirrors the three name boxes and the file box: "A/B/C/load.clb" is what
    // names("A", "B", "C", "load") selects.
    const fs::path file = files.userFilesDir / relative;
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(calibration_file::write(file, b.table, b.block));
    return file;
  }
  void names(const std::string& a, const std::string& b, const std::string& c,
             const std::string& file) {
    f.Combo1.setText(a);
    f.Combo2.setText(b);
    f.Combo10.setText(c);
    f.Combo3.setText(file);
  }
  bool anythingWritten() const {
    const auto& sent = ecu.commands();
    // True as soon as one configuration or table write command reached the ECU; reads alone do not
    // count.
    return std::count(sent.begin(), sent.end(), frames::kWriteConfig) +
               std::count(sent.begin(), sent.end(), frames::kWriteTable) >
           0;
  }
};

}  // namespace

TEST(RestorePointNames, CarryTimeEcuMomentAndReasonBothWays) {
  using namespace std::chrono;
  const restore::PointName cases[] = {
      {sys_days{year{2026} / 12 / 12} + hours{22} + minutes{15} + seconds{7}, 1, 4, 23,
       restore::Moment::Before, restore::Reason::Save},
      {sys_days{year{2027} / 1 / 2} + seconds{59}, 3, 8, 0, restore::Moment::After,
       restore::Reason::CliWrite},
  };
  // 2026-12-12 22:15:07, sequence 1, 4 cylinders, version 23 and Before/Save give date, time,
  // "4cyl", "v23", "before", "save"; a sequence of 1 adds no field.
  EXPECT_EQ(restore::fileName(cases[0]), "20261212-221507-4cyl-v23-before-save.clb");
  // A sequence of 3 appears as "-3" ahead of the cylinder field, and CliWrite is spelled
  // "cli-write".
  EXPECT_EQ(restore::fileName(cases[1]), "20270102-000059-3-8cyl-v0-after-cli-write.clb");
  for (const auto& n : cases) {
    const auto back = restore::parse(restore::fileName(n));
    ASSERT_TRUE(back) << restore::fileName(n);
    EXPECT_EQ(back->time, n.time);
    EXPECT_EQ(back->sequence, n.sequence);
    // The sequence, cylinders and version are checked together through ecuKey rather than field by
    // field.
    EXPECT_EQ(restore::ecuKey(*back), restore::ecuKey(n));
    EXPECT_EQ(back->moment, n.moment);
    EXPECT_EQ(back->reason, n.reason);
  }
  // Each of these is refused: a name without the date fields, a month of 13, a trailing ".tmp",
  // and a moment word other than before or after.
  for (const char* other :
       {"x.clb", "20261312-221507-4cyl-v23-before-save.clb",
        "20261212-221507-4cyl-v23-before-save.clb.tmp", "20261212-221507-4cyl-v23-during-save.clb"})
    EXPECT_FALSE(restore::parse(other)) << other;
}

// A point of a saved or loaded file carries the file's name after the
// reason; names kept before that read as they did.
TEST(RestorePointNames, CarryTheCalibrationFileAndReadOlderNames) {
  struct Case {
    const char* name;
    restore::Reason reason;
    const char* file;
  };
  // Names without a file part parse with an empty file, a file part may hold dots ("a.b"), and
  // each name writes back unchanged.
  const Case cases[] = {
      {"20261212-221507-4cyl-v23-before-save.clb", restore::Reason::Save, ""},
      {"20261212-221507-4cyl-v23-after-auto-calibration.clb", restore::Reason::AutoCalibration, ""},
      {"20261212-221507-4cyl-v23-before-save-golf-2019.clb", restore::Reason::Save, "golf-2019"},
      {"20261212-221507-2-4cyl-v23-after-load-a.b.clb", restore::Reason::Load, "a.b"},
      {"20261212-221507-4cyl-v23-after-factory-golf.clb", restore::Reason::Factory, "golf"},
  };
  for (const Case& c : cases) {
    const auto n = restore::parse(c.name);
    ASSERT_TRUE(n) << c.name;
    EXPECT_EQ(n->reason, c.reason) << c.name;
    EXPECT_EQ(n->file, c.file) << c.name;
    EXPECT_EQ(restore::fileName(*n), c.name);
  }
  // A dash after the reason with nothing behind it is not a name the parser accepts.
  EXPECT_FALSE(restore::parse("20261212-221507-4cyl-v23-before-save-.clb"));
}

TEST(RestorePointPruning, KeepsTheNewest200PerEcuAndAnythingYoungerThan30Days) {
  using namespace std::chrono;
  const restore::Clock::time_point now = sys_days{year{2026} / 12 / 1};
  struct Case {
    const char* what;
    int count;
    hours step;  // between one point and the next older one
    std::size_t pruned;
  };
  // Kept: the newest 200 of each ECU, and any point younger than kKeptAge. 230 points 40 days
  // apart lose 30 per ECU. 230 points an hour apart are all under ten days old, so none go. For
  // 250 a day apart, indices 200 to 249 are past the 200th and all older than 30 days, so 50 go.
  const Case cases[] = {
      {"200 old ones", 200, hours{24 * 40}, 0},
      {"230 old ones", 230, hours{24 * 40}, 30},
      {"230 of the last days", 230, hours{1}, 0},
      // 250 a day apart: beyond the 200th, only those older than 30 days go.
      {"250 a day apart", 250, hours{24}, 50},
  };
  for (const Case& c : cases) {
    std::vector<restore::Point> points;
    for (int i = 0; i < c.count; ++i)
      for (int cyl : {4, 6})  // two ECUs, counted apart
        points.push_back({{},
                          {now - c.step * i - minutes{1}, 1, cyl, 1, restore::Moment::Before,
                           restore::Reason::Save}});
    // toPrune reads the list in the newest-first order that restore::list gives.
    std::sort(points.begin(), points.end(), restore::newerFirst);
    const auto pruned = restore::toPrune(points, now);
    EXPECT_EQ(pruned.size(), 2 * c.pruned) << c.what;
    for (const auto& p : pruned) EXPECT_GT(now - p.name.time, restore::kKeptAge) << c.what;
  }
}

TEST_F(RestorePoints, EveryWritePathKeepsTheEcuBeforeAndWhatItHoldsAfter) {
  struct Case {
    const char* what;
    restore::Reason reason;
    std::function<void(const restore::Blocks&)> write;
  };
  // Each case makes the same change, `wanted`, through a different write path, and must leave one
  // Before and one After point tagged with its reason.
  const Case cases[] = {
      {"SAVE", restore::Reason::Save,
       [&](const restore::Blocks& b) {
         takeAsWorkingCopies(b);
         tool.filesPage.openForSaving(restore::Reason::Save);
         names("A", "B", "C", "saved");
         click(f.Command25);
       }},
      {"LOAD", restore::Reason::Load,
       [&](const restore::Blocks& b) {
         writeUserFile("A/B/C/load.clb", b);
         tool.filesPage.openForSaving(restore::Reason::Save);
         f.Command26.setEnabled(true);
         names("A", "B", "C", "load");
         click(f.Command26);
       }},
      {"command-line write", restore::Reason::CliWrite,
       [&](const restore::Blocks& b) {
         // Calls the write directly, without the files page, as the command line does.
         loop.run([&] {
           EXPECT_EQ(tool.filesPage.writeContents({b.table, b.block}, restore::Reason::CliWrite),
                     TransferOutcome::Done);
         });
       }},
      {"restore", restore::Reason::Restore,
       [&](const restore::Blocks& b) {
         const fs::path file = writeUserFile("point.clb", b);
         loop.run([&] { tool.restorePage.restore(file); });
       }},
      {"wizard", restore::Reason::Wizard,
       [&](const restore::Blocks& b) {
         takeAsWorkingCopies(b);
         loop.run([&] {
           EXPECT_EQ(tool.transfers.ecuyaz(restore::Reason::Wizard), TransferOutcome::Done);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder());
    // Nothing read yet: the write reads what the ECU holds first.
    tool.transfers.forgetEcu();
    const restore::Blocks before = ecuBlocks();
    const restore::Blocks wanted = changedSetting();
    c.write(wanted);
    // Confirms that the write reached the ECU before its points are checked.
    ASSERT_EQ(ecu.config[config::SwitchTempCode], wanted.block[config::SwitchTempCode]);
    const auto kept = points();
    ASSERT_EQ(kept.size(), 2u);
    const restore::Point& after = kept[0];
    const restore::Point& was = kept[1];
    EXPECT_EQ(was.name.moment, restore::Moment::Before);
    EXPECT_EQ(after.name.moment, restore::Moment::After);
    EXPECT_EQ(was.name.reason, c.reason);
    EXPECT_EQ(after.name.reason, c.reason);
    // The Before point must hold the ECU as it was before the write, and the After point what the
    // ECU holds afterwards.
    EXPECT_EQ(fileLines(was.file), linesOf(before));
    EXPECT_EQ(fileLines(after.file), linesOf(ecuBlocks()));
    EXPECT_EQ(was.name.cylinders, ecu.config[config::CylinderCount]);
    EXPECT_EQ(was.name.version, ecu.table[data_table::ProgramVersion]);
    EXPECT_EQ(after.name.version, ecu.table[data_table::ProgramVersion])
        << "the ECU keeps its program version whatever a file says";
  }
}

// The points of a SAVE or LOAD name the file in the restore page's list, in
// the fitter's code page; a name too long to go into a point's name is left
// out rather than cut, and the write still has its points.
TEST_F(RestorePoints, PointsOfASaveOrLoadNameTheFile) {
  // 230 characters cannot fit in a point's file name.
  const std::string longName(230, 'x');
  struct Case {
    const char* what;
    std::string typed;  // in the box, code page 1254
    bool load;
    std::string shown;  // in the list after the reason's word
  };
  // "T119" and "T120" are the reason words for save and load. The too-long name leaves only the
  // reason and the opening bracket, "T119 (", with no file part.
  const Case cases[] = {
      {"SAVE", "golf-2019", false, "T119 golf-2019.clb ("},
      {"LOAD", "passat", true, "T120 passat.clb ("},
      {"Turkish letters", lang::cp1254("şahin"), false, "T119 " + lang::cp1254("şahin") + ".clb ("},
      {"too long for a point's name", longName, false, "T119 ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder());
    tool.transfers.forgetEcu();
    const restore::Blocks wanted = changedSetting();
    if (c.load) {
      writeUserFile("A/B/C/" + c.typed + ".clb", wanted);
      tool.filesPage.openForSaving(restore::Reason::Save);
      f.Command26.setEnabled(true);
      names("A", "B", "C", c.typed);
      click(f.Command26);
    } else {
      takeAsWorkingCopies(wanted);
      tool.filesPage.openForSaving(restore::Reason::Save);
      names("A", "B", "C", c.typed);
      click(f.Command25);
    }
    ASSERT_EQ(points().size(), 2u);
    tool.restorePage.open();
    ASSERT_EQ(f.ListRestorePoints.items().size(), 2u);
    // Both points of the write, Before and After, must name the file, each after two spaces.
    for (const std::string& item : f.ListRestorePoints.items())
      EXPECT_NE(item.find("  " + c.shown), std::string::npos) << item;
  }
}

TEST_F(RestorePoints, AFailedWriteLeavesOnlyThePointBefore) {
  const restore::Blocks before = ecuBlocks();
  // The simulated ECU corrupts one table word as it is written, so the read-back after the write
  // differs from what was sent.
  ecu.faults.corruptWrittenTableWord = 20;
  takeAsWorkingCopies(changedSetting());
  TransferOutcome outcome = TransferOutcome::Done;
  loop.run([&] { outcome = tool.transfers.ecuyaz(restore::Reason::Save); });
  EXPECT_EQ(outcome, TransferOutcome::ReadBackDiffers);
  const auto kept = points();
  // A write whose read-back differs keeps no After point; only the point taken before any byte was
  // sent remains.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name.moment, restore::Moment::Before);
  EXPECT_EQ(fileLines(kept[0].file), linesOf(before));
  // What the ECU holds is unknown now: the next write reads it first.
  EXPECT_FALSE(tool.transfers.ecuHolds());
}

TEST_F(RestorePoints, AFolderThatCannotBeWrittenStopsTheWriteBeforeAnyByte) {
  // A file where the folder should be: no point can be written into it.
  fs::create_directories(folder().parent_path());
  // With a file at that path, no point can be written, so the write stops before sending anything.
  std::ofstream(folder()) << "in the way";
  const restore::Blocks before = ecuBlocks();
  takeAsWorkingCopies(changedSetting());
  TransferOutcome outcome = TransferOutcome::Done;
  loop.run([&] { outcome = tool.transfers.ecuyaz(restore::Reason::Save); });
  EXPECT_EQ(outcome, TransferOutcome::NotKept);
  EXPECT_FALSE(anythingWritten());
  EXPECT_EQ(ecuBlocks(), before);
  // Form2 shows message T111 with the folder's path, hides the progress bar and shows Command4.
  EXPECT_EQ(tool.forms.form2.Label1.text(), "T111");
  EXPECT_EQ(tool.forms.form2.Label2[0].text(), folder().string());
  EXPECT_FALSE(tool.forms.form2.ProgressBar1.visible());
  EXPECT_TRUE(tool.forms.form2.Command4.visible());
}

TEST_F(RestorePoints, OldPointsArePrunedWhenANewOneIsKept) {
  using namespace std::chrono;
  const restore::Blocks held = ecuBlocks();
  // 205 points of this ECU from long ago, and 3 of another ECU.
  const sys_days longAgo{year{2026} / 6 / 1};
  const auto write = [&](int i, int cylinders) {
    // These point names carry the ECU's own cylinders and version, so they count as points of this
    // ECU; the minutes make i = 0 the oldest.
    const restore::PointName n{
        longAgo + minutes{i}, 1, cylinders, restore::versionOf(held), restore::Moment::Before,
        restore::Reason::Save};
    EXPECT_TRUE(calibration_file::write(folder() / restore::fileName(n), held.table, held.block));
  };
  fs::create_directories(folder());
  for (int i = 0; i < 205; ++i) write(i, restore::cylindersOf(held));
  for (int i = 0; i < 3; ++i) write(i, restore::cylindersOf(held) + 2);
  takeAsWorkingCopies(changedSetting());
  loop.run([&] { EXPECT_EQ(tool.transfers.ecuyaz(restore::Reason::Save), TransferOutcome::Done); });
  const auto kept = points();
  // The write adds a Before and an After point, giving 207 points of this ECU. Pruning keeps its
  // newest 200 and the other ECU's 3, so 203 remain.
  ASSERT_EQ(kept.size(), 203u);
  EXPECT_EQ(kept[0].name.moment, restore::Moment::After);
  EXPECT_EQ(kept[1].name.moment, restore::Moment::Before);
  // The oldest of this ECU went; the other ECU's stayed.
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                          [&](const restore::Point& p) {
                            return p.name.cylinders == restore::cylindersOf(held) + 2;
                          }),
            3);
  const auto oldestOfEcu = std::find_if(kept.rbegin(), kept.rend(), [&](const restore::Point& p) {
    return p.name.cylinders == restore::cylindersOf(held);
  });
  // The seven oldest, i = 0 to 6, were pruned, so the oldest point left of this ECU is the one
  // with i = 7.
  EXPECT_EQ(oldestOfEcu->name.time, longAgo + minutes{7});
}

TEST_F(RestorePoints, RestoreWritesThePointBackAndTheEcuHoldsExactlyIt) {
  takeAsWorkingCopies(changedSetting());
  loop.run([&] { EXPECT_EQ(tool.transfers.ecuyaz(restore::Reason::Save), TransferOutcome::Done); });
  // The last point in the list is the oldest: the Before point of the SAVE just made.
  const restore::Point original = points().back();
  ASSERT_EQ(original.name.moment, restore::Moment::Before);
  // Makes sure the restore has something to change, so the later equality is not trivial.
  ASSERT_NE(linesOf(ecuBlocks()), fileLines(original.file));

  tool.restorePage.open();
  ASSERT_TRUE(f.FrameRestore.visible());
  ASSERT_EQ(f.ListRestorePoints.items().size(), 2u);
  f.ListRestorePoints.setListIndex(1);  // the oldest: before the SAVE
  // Asked first, naming the point and what it changes; no means nothing is sent.
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  const std::size_t sentBefore = ecu.commands().size();
  click(f.CommandRestore);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& asked = dialogs.messages.back().text;
  EXPECT_EQ(asked.substr(0, 4), "T287");
  // The question quotes the chosen list item and shows the change with " -> ".
  EXPECT_NE(asked.find(f.ListRestorePoints.items()[1]), std::string::npos) << asked;
  EXPECT_NE(asked.find(" -> "), std::string::npos) << asked;
  EXPECT_EQ(ecu.commands().size(), sentBefore);
  EXPECT_EQ(f.LabelRestoreStatus.text(), "");
  // No Cancel is queued for this click, so the restore goes ahead and writes the point back.
  click(f.CommandRestore);
  EXPECT_EQ(f.LabelRestoreStatus.text(), "M39");
  EXPECT_EQ(linesOf(ecuBlocks()), fileLines(original.file));
  // The restore kept its own pair of points.
  const auto kept = points();
  // The restore adds its own Before and After pair to the two points of the SAVE.
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].name.reason, restore::Reason::Restore);
  EXPECT_EQ(kept[1].name.reason, restore::Reason::Restore);
  EXPECT_EQ(f.ListRestorePoints.items().size(), 4u);
}

TEST_F(RestorePoints, TheReportNamesWhatDiffersWithBothValuesInThePageUnits) {
  f.Frame7.setText("Petrol to gas");
  f.Option1[5].setText("Regulator temp. (C) :");
  const restore::Blocks a = ecuBlocks();
  restore::Blocks b = a;
  // Only SwitchTempCode differs, so the report must have a single line, in the units the page
  // shows.
  b.block[config::SwitchTempCode] = a.block[config::SwitchTempCode] + 4;

  EXPECT_TRUE(difference::compare(a, a).empty());
  EXPECT_TRUE(pages::differenceReport(f, tool.lang, a, a).empty());
  const auto lines = pages::differenceReport(f, tool.lang, a, b);
  ASSERT_EQ(lines.size(), 1u);
  const std::string shownA =
      numeric::plainStr(config::shownValue(a.block, config::Setting::RegulatorTemp));
  const std::string shownB =
      numeric::plainStr(config::shownValue(b.block, config::Setting::RegulatorTemp));
  EXPECT_NE(shownA, shownB);
  // The line reads frame caption / box caption, with the space before the colon dropped, then both
  // shown values and, in brackets, both raw entries.
  EXPECT_EQ(lines[0], "Petrol to gas / Regulator temp. (C): " + shownA + " -> " + shownB + "   [" +
                          numeric::plainStr(a.block[0]) + " -> " + numeric::plainStr(b.block[0]) +
                          "]");

  // A data table word no box shows, under the page that writes it, and the
  // ECU's own words that a file never holds.
  f.Frame6.setText("INJECTION TYPE DETECTION");
  b = a;
  b.table[data_table::FirstDetectionValue] = a.table[data_table::FirstDetectionValue] + 1;
  // ProgramVersion and FirstFaultWord are the ECU's own words that a file never holds, so compare
  // ignores them and only the detection word is reported.
  b.table[data_table::ProgramVersion] = 99;
  b.table[data_table::FirstFaultWord] = 3;
  const auto words = difference::compare(a, b);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].field, difference::Field::TableWord);
  // A table word that no box shows is labeled by the page that writes it and by its index after
  // message T127.
  EXPECT_EQ(pages::reportLine(f, tool.lang, words[0]),
            "INJECTION TYPE DETECTION (T127 22): " + numeric::plainStr(a.table[22]) + " -> " +
                numeric::plainStr(b.table[22]));

  // Configuration entries no box shows: under the page they belong to, a
  // caption's "&&" as the fitter reads it; a reserved entry by its number.
  f.Frame8[4].setText("TIP-IN CORRECTION");
  f.Frame32.setText(" VEHICLE && INJECTORS");
  struct Entry {
    int entry;
    std::string name;
  };
  const Entry entries[] = {
      {13, "TIP-IN CORRECTION (T128 13)"}, {52, "VEHICLE & INJECTORS (T128 52)"}, {4, "T128 4"}};
  for (const Entry& e : entries) {
    b = a;
    b.block[static_cast<std::size_t>(e.entry)] = a.block[static_cast<std::size_t>(e.entry)] + 1;
    const auto entryLines = difference::compare(a, b);
    ASSERT_EQ(entryLines.size(), 1u) << e.entry;
    // Only the label up to the colon is checked, since the values after it depend on each entry.
    EXPECT_EQ(pages::reportLine(f, tool.lang, entryLines[0]).substr(0, e.name.size() + 1),
              e.name + ":")
        << e.entry;
  }

  // The gas offset under its caption on the calibration screen, in ms, with its words.
  restore::Blocks c = a;
  // 0.5 ms at a scale of 2000 is word 1000. -0.25 gives -500, stored as the unsigned 16-bit word
  // 65536 - 500 = 65036.
  c.table[data_table::GasOffset] = data_table::signedWord(0.5, 2000);
  b = c;
  b.table[data_table::GasOffset] = data_table::signedWord(-0.25, 2000);
  const auto offset = difference::compare(c, b);
  ASSERT_EQ(offset.size(), 1u);
  EXPECT_EQ(pages::reportLine(f, tool.lang, offset[0]), "Q: 0.5 -> -0.25   [1000 -> 65036]");
}

TEST_F(RestorePoints, TheComparePageListsTheDifferencesOfTwoSources) {
  f.Option1[5].setText("Regulator temp.");
  const restore::Blocks a = ecuBlocks();
  restore::Blocks b = a;
  b.block[config::SwitchTempCode] += 4;
  writeUserFile("Cars/A/1/same.clb", a);
  writeUserFile("Cars/A/1/other.clb", b);
  tool.restorePage.open();
  // The ECU (not read yet), then the two files by name.
  ASSERT_EQ(f.ComboCompareA.items().size(), 3u);
  EXPECT_EQ(f.ComboCompareA.items()[1], "Cars/A/1/other.clb");
  EXPECT_EQ(f.ComboCompareA.items()[2], "Cars/A/1/same.clb");
  struct Case {
    int a, b;
    std::size_t lines;
    std::string first;
  };
  // A file compared with itself gives one line holding message T116; the two different files give
  // one line for the regulator temperature.
  const Case cases[] = {{2, 2, 1, "T116"}, {1, 2, 1, "Regulator temp.: "}};
  for (const Case& c : cases) {
    f.ComboCompareA.setListIndex(c.a);
    f.ComboCompareB.setListIndex(c.b);
    click(f.CommandCompare);
    ASSERT_EQ(f.ListDifferences.items().size(), c.lines);
    EXPECT_NE(f.ListDifferences.items()[0].find(c.first), std::string::npos)
        << f.ListDifferences.items()[0];
  }
  // Another choice clears the report of the last two.
  f.ComboCompareB.setListIndex(1);
  EXPECT_TRUE(f.ListDifferences.items().empty());
  click(f.CommandCompare);
  f.ComboCompareA.setListIndex(2);
  EXPECT_TRUE(f.ListDifferences.items().empty());
  // The ECU as last read, before any read: the fitter is told.
  f.ComboCompareA.setListIndex(0);
  // The ECU has not been read, so comparing it shows message T126 and no report.
  click(f.CommandCompare);
  EXPECT_EQ(dialogs.messages.back().text, " T126 ");
}
