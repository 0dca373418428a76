/*
 * Tests the job report built from what the tool holds of the ECU or from a file. Each tool
 * message's text is its own number after a "T", so a caption or value in the report shows which
 * message it came from. The print hook keeps each finished report and its path in place of writing
 * a document, so the tests read the rows directly. Tests either click a report button with the
 * dialog answers scripted beforehand, or call tool.jobReport.input and report themselves. Tests
 * about a last write first read the ECU, then write through writeChangedSetting, and check the
 * report's last-write rows against the restore points that write left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "calibration/data_table.h"
#include "common/codepage.h"
#include "common/numeric.h"
#include "config/block_difference.h"
#include "config/calibration_file.h"
#include "config/restore_points.h"
#include "config/vehicle_codecs.h"
#include "pages/difference_report.h"
#include "pages/job_report.h"
#include "pages/model_captions.h"
#include "support/live_stream.h"

namespace fs = std::filesystem;

namespace {

// The tool with the simulated ECU on COM1, the tool's messages named by their
// numbers, and a printer that keeps what it was handed.
class JobReports : public LiveStream {
 protected:
  // Tool message n becomes "T" followed by kMessageCount + n, so a caption such as "T372" is the
  // tool message numbered 372.
  JobReports() {
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
    tool.lang.FaultTexts[2] = "MAP sensor";
    // gainWord encodes 1.234 into the gas gain word; the calibration row under Label54[4]'s
    // caption must read it back as "1.234".
    ecu.table[data_table::GasGain] = data_table::gainWord(1.234);
    // The report's fault section must then hold exactly one row, captioned "2", whose text is the
    // one set in FaultTexts[2] above.
    ecu.table[data_table::FirstFaultWord] = 4;  // fault 2, the ECU's own
    // Each report and target path are kept for the tests, and the hook's result, taken from
    // printWorks, tells the tool whether printing worked.
    tool.jobReport.print = [this](const pages::JobReport& r, const fs::path& file) {
      printed.push_back(r);
      printedTo.push_back(file);
      return printWorks;
    };
  }
  // Clicks run through the loop, as the ECU read and write below also do, so the handler runs in
  // the loop and not straight from the test.
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  void readEcu() {
    // The report needs a completed read, so a read that ends any other way is reported as a
    // failure here.
    loop.run([&] { ASSERT_EQ(tool.transfers.ecuoku(), TransferOutcome::Done); });
  }
  // Builds the blocks straight from the simulated ECU's table and config, without the tool, for
  // tests that call report directly.
  restore::Blocks ecuBlocks() const {
    restore::Blocks b;
    std::copy(ecu.table.begin(), ecu.table.end(), b.table.begin());
    std::copy(ecu.config.begin(), ecu.config.end(), b.block.begin());
    return b;
  }
  // Writes a changed switch-over temperature, as SAVE does.
  TransferOutcome writeChangedSetting() {
    // Flipping between 172 and 180 makes every call change the stored value, whatever it held, so
    // the write really differs from the ECU's contents.
    tool.configState.ConfigBlock[config::SwitchTempCode] =
        tool.configState.ConfigBlock[config::SwitchTempCode] == 172 ? 180 : 172;
    TransferOutcome outcome = TransferOutcome::Done;
    loop.run([&] { outcome = tool.transfers.ecuyaz(restore::Reason::Save); });
    return outcome;
  }
  // For a file (fromEcu false) the source is named "file.clb", which the header shows under T389.
  // input returns either a JobInput or a MapProblem; the EXPECT marks a MapProblem as a failure,
  // and std::get then throws.
  pages::JobInput inputOf(const restore::Blocks& b, bool fromEcu = true) {
    auto in = tool.jobReport.input(b, fromEcu, fromEcu ? "" : "file.clb", "34 ABC 12",
                                   tool.jobReport.mapFolder());
    EXPECT_TRUE(std::holds_alternative<pages::JobInput>(in));
    return std::get<pages::JobInput>(in);
  }
  // A missing caption gives a text naming it, not an empty string, so a failed comparison shows
  // which row was absent.
  static std::string valueOf(const std::vector<pages::ReportRow>& rows,
                             const std::string& caption) {
    for (const pages::ReportRow& r : rows)
      if (r.caption == caption) return r.value;
    return "(no row " + caption + ")";
  }
  // Control texts are single bytes; they are turned into UTF-8 with Combo1's charset so they can
  // be compared with report captions.
  std::string caption(const form::Control& c) const {
    return lang::toUtf8(c.text(), f.Combo1.font().charset);
  }
  // Names in restore::list's order; in the first test the point before the write is the second
  // name and the one after it is the first.
  std::vector<std::string> pointFiles() const {
    std::vector<std::string> names;
    for (const restore::Point& p : restore::list(tool.transfers.restoreFolder()))
      names.push_back(p.file.filename().string());
    return names;
  }

  form::Form1& f = tool.forms.form1;
  std::vector<pages::JobReport> printed;
  std::vector<fs::path> printedTo;
  // Returned by the print hook; false makes the tool see printing as failed.
  bool printWorks = true;
};

}  // namespace

TEST_F(JobReports, TheToolsButtonAsksForVehicleAndFileWritesTheReportAndOffersToOpenIt) {
  readEcu();
  ASSERT_EQ(writeChangedSetting(), TransferOutcome::Done);
  const fs::path file = files.userFilesDir / "doblo.pdf";
  // Answers are taken in order: the vehicle line, the save path, then Ok to the offer to open the
  // document.
  dialogs.textAnswers = {"34 ABC 12, Fiat Doblo, 123456 km"};
  dialogs.fileAnswers = {file.string()};
  dialogs.messageAnswers = {platform::MessageResult::Ok};
  click(f.CommandReportTools);

  ASSERT_EQ(dialogs.textRequests.size(), 1u);
  // The vehicle question is labelled with tool message 372, and the header row holding the vehicle
  // line carries the same caption.
  EXPECT_EQ(dialogs.textRequests[0].label, "T372");
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  // The user files folder, a name of the moment.
  EXPECT_EQ(fs::path(dialogs.fileRequests[0].directory).parent_path(), files.userFilesDir);
  // The proposed path lies directly in the user files folder, and only its ending is fixed.
  EXPECT_TRUE(dialogs.fileRequests[0].directory.ends_with("-report.pdf"));
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printedTo[0], file);
  const pages::JobReport& r = printed[0];
  EXPECT_EQ(r.title, "T370");
  EXPECT_EQ(r.vehicle, "34 ABC 12, Fiat Doblo, 123456 km");
  EXPECT_EQ(valueOf(r.header, "T372"), r.vehicle);
  EXPECT_EQ(valueOf(r.header, "T374"), ECUTOOL_VERSION);
  EXPECT_EQ(valueOf(r.header, "T375"),
            std::to_string(restore::versionOf(*tool.transfers.ecuHolds())));

  // Every setting under its page's caption, decoded as the pages show it.
  const restore::Blocks held = *tool.transfers.ecuHolds();
  // Two counters walk the settings rows and the calibration rows in step with difference::fields,
  // so the report must list each kind in the same order as the difference report.
  std::size_t setting = 0, word = 0;
  for (const difference::Line& line : difference::fields(held)) {
    const bool calibration = line.field == difference::Field::CalibrationWord;
    const auto& rows = calibration ? r.calibration.rows : r.settings.rows;
    const std::size_t i = calibration ? word++ : setting++;
    ASSERT_LT(i, rows.size());
    EXPECT_FALSE(rows[i].caption.empty());
    // Prefix match, since a row may carry a unit after the number; calibration words pass through
    // shownModelValue first, while settings use their shown value as it is.
    EXPECT_TRUE(rows[i].value.starts_with(numeric::plainStr(
        calibration ? pages::shownModelValue(line.index, line.shownA) : line.shownA)))
        << rows[i].caption;
  }
  // The settings row count must equal the number of fields, so the report adds no settings rows of
  // its own.
  EXPECT_EQ(r.settings.rows.size(), setting);
  // A frame's ampersand as the page shows it, not as its access-key escape.
  std::string vehicleFrame = caption(f.Frame32);
  // The frame's caption holds a doubled ampersand, the escape for a literal one; the report
  // caption must hold it single.
  EXPECT_NE(vehicleFrame.find("&&"), std::string::npos);
  // The caption is built as the frame text with "&&" turned into "&", then " / ", then
  // Label17[3]'s text cut before " :". The value is the injection delay word as milliseconds,
  // printed plain.
  EXPECT_EQ(valueOf(r.settings.rows,
                    vehicleFrame.replace(vehicleFrame.find("&&"), 2, "&") + " / " +
                        caption(f.Label17[3]).substr(0, caption(f.Label17[3]).find(" :"))),
            numeric::plainStr(config::timeMs(config::word(held.block, config::InjectionDelay))));
  // The calibration screen's captions and units.
  EXPECT_EQ(valueOf(r.calibration.rows, caption(f.Label54[4])), "1.234");
  EXPECT_EQ(valueOf(r.calibration.rows, "Kmap").ends_with(" ms/mbar"), true);
  // Kmap as its box shows it (to 4 decimals; the factory word holds
  // 0.009999878); the lambda words, which have no box, named by their page
  // as the difference report names them.
  EXPECT_EQ(valueOf(r.calibration.rows, "Kmap"), "0.01 ms/mbar");
  // Each lambda word's caption is Command15's caption followed by " (T127 " and the word's number;
  // its value is the raw table word, printed plain.
  for (int word : {data_table::LambdaGainWord, data_table::LambdaOffsetWord})
    EXPECT_EQ(
        valueOf(r.calibration.rows, caption(f.Command15) + " (T127 " + std::to_string(word) + ")"),
        numeric::plainStr(held.table[static_cast<std::size_t>(word)]));

  ASSERT_TRUE(r.faults);
  ASSERT_EQ(r.faults->rows.size(), 1u);
  EXPECT_EQ(r.faults->rows[0].caption, "2");
  EXPECT_EQ(r.faults->rows[0].value, "MAP sensor");

  // The write just made: verified, with the points before and after it.
  ASSERT_TRUE(r.lastWrite);
  // One point is taken before the write and one after it.
  const auto names = pointFiles();
  ASSERT_EQ(names.size(), 2u);
  const auto& rows = r.lastWrite->rows;
  // A verified write gives four rows: two texts, then the point before (T117) and the point after
  // (T118).
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].value, "T119");
  EXPECT_EQ(rows[1].value, "T382");
  EXPECT_EQ(rows[2].caption, "T384 (T117)");
  EXPECT_EQ(rows[2].value, names[1]);
  EXPECT_EQ(rows[3].caption, "T384 (T118)");
  EXPECT_EQ(rows[3].value, names[0]);

  // Then the offer to open it, taken.
  ASSERT_FALSE(dialogs.messages.empty());
  // The offer to open starts with tool message 386; answering Ok makes the tool show exactly the
  // written file.
  EXPECT_TRUE(dialogs.messages.back().text.starts_with("T386"));
  EXPECT_EQ(dialogs.documentsShown, std::vector<std::string>{file.string()});
}

TEST_F(JobReports, AFailedWriteIsReportedUnverifiedWithItsPointBefore) {
  readEcu();
  // The simulated ECU spoils table word 20 as it is written, so the read-back after the write
  // differs.
  ecu.faults.corruptWrittenTableWord = 20;
  ASSERT_EQ(writeChangedSetting(), TransferOutcome::ReadBackDiffers);
  const pages::JobReport r = tool.jobReport.report(inputOf(ecuBlocks()));
  ASSERT_TRUE(r.lastWrite);
  const auto& rows = r.lastWrite->rows;
  // Only three rows: T383 replaces the verified text T382, and no point after the write is listed.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].value, "T383");
  EXPECT_EQ(rows[2].caption, "T384 (T117)");
  // at(0) throws if no point was made, which fails the test.
  EXPECT_EQ(rows[2].value, pointFiles().at(0));
}

TEST_F(JobReports, AReportOfAFileHasNoFaultsNorWritesAndNoVersion) {
  restore::Blocks file = ecuBlocks();
  // A program version of 0 must show as "-" under T375.
  file.table[data_table::ProgramVersion] = 0;
  const pages::JobReport r = tool.jobReport.report(inputOf(file, false));
  EXPECT_FALSE(r.faults);
  EXPECT_FALSE(r.lastWrite);
  EXPECT_EQ(valueOf(r.header, "T375"), "-");
  EXPECT_EQ(valueOf(r.header, "T389"), "file.clb");
  // The cylinder count comes from the blocks, as restore::cylindersOf reads it.
  EXPECT_EQ(valueOf(r.header, "T103"), std::to_string(restore::cylindersOf(file)));
}

TEST_F(JobReports, NothingIsAskedOrWrittenBeforeTheEcuWasRead) {
  // Before any read, the button only shows tool message 126 and asks nothing.
  click(f.CommandReport);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "T126");
  EXPECT_TRUE(dialogs.textRequests.empty());
  EXPECT_TRUE(printed.empty());
}

TEST_F(JobReports, CancellingTheVehicleOrTheFileWritesNothing) {
  readEcu();
  click(f.CommandReport);  // no typed line scripted: cancelled
  dialogs.textAnswers = {"car"};
  click(f.CommandReport);  // no file scripted: cancelled
  // Each click asks for the vehicle again; only the second click, which had an answer, reached the
  // file question.
  EXPECT_EQ(dialogs.textRequests.size(), 2u);
  EXPECT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(JobReports, AReportThatCouldNotBeWrittenIsSaidAndNotOffered) {
  readEcu();
  printWorks = false;
  dialogs.textAnswers = {"car"};
  dialogs.fileAnswers = {(files.userFilesDir / "r.pdf").string()};
  click(f.CommandReport);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The text is tool message 387, a line break, then more; the streamed text shows the whole
  // message if the check fails.
  EXPECT_TRUE(dialogs.messages[0].text.starts_with("T387\n")) << dialogs.messages[0].text;
  EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Warning);
  // A report that could not be printed is not offered for opening.
  EXPECT_TRUE(dialogs.documentsShown.empty());
}

TEST_F(JobReports, TheRoadMapsArePlottedAndAMapFileThatIsNoNumbersIsNamedWithItsLine) {
  const fs::path maps = tool.jobReport.mapFolder();
  // Map files hold one number per CRLF line; the x and y files pair up line by line into plot
  // points.
  std::ofstream(maps / "petx.txt") << "300\r\n450\r\n";
  std::ofstream(maps / "pety.txt") << "2.5\r\n3.75\r\n";
  std::ofstream(maps / "gasx.txt") << "320\r\n";
  std::ofstream(maps / "gasy.txt") << "2.6\r\n";
  const pages::JobReport r = tool.jobReport.report(inputOf(ecuBlocks()));
  ASSERT_EQ(r.plot.petrol.size(), 2u);
  EXPECT_EQ(r.plot.petrol[1].x, 450);
  EXPECT_EQ(r.plot.petrol[1].y, 3.75);
  ASSERT_EQ(r.plot.gas.size(), 1u);
  // The road page's main plot.
  EXPECT_EQ(r.plot.xMin, 100);
  EXPECT_EQ(r.plot.xMax, 1066);
  EXPECT_EQ(r.plot.yMax, 20);

  // std::ofstream truncates by default, so these replace the earlier gas files; "2.7x" on the
  // second line is not a number.
  std::ofstream(maps / "gasx.txt") << "320\r\n340\r\n";
  std::ofstream(maps / "gasy.txt") << "2.6\r\n2.7x\r\n";
  // input returns a MapProblem in place of a JobInput, naming the file, the kind of fault and the
  // line, counted from 1.
  const auto bad = tool.jobReport.input(ecuBlocks(), true, "", "", maps);
  ASSERT_TRUE(std::holds_alternative<pages::MapProblem>(bad));
  const auto& problem = std::get<pages::MapProblem>(bad);
  EXPECT_EQ(problem.fault.file, "gasy.txt");
  EXPECT_EQ(problem.fault.kind, calibration::MapFileFault::Kind::NotANumber);
  EXPECT_EQ(problem.fault.line, 2);
}

TEST_F(JobReports, TheBandsOfARoadFitArePrintedOnlyWhenAFitWasMade) {
  // With fitBands empty, no fit was made and the report has no bands section.
  EXPECT_FALSE(tool.jobReport.report(inputOf(ecuBlocks())).bands);
  tool.jobReport.fitBands = {{250, 400, 120, 4.14, 1.2}, {400, 600, 80, -3.5, 0.4}};
  const pages::JobReport r = tool.jobReport.report(inputOf(ecuBlocks()));
  ASSERT_TRUE(r.bands);
  EXPECT_EQ(r.bands->title, "T388");
  ASSERT_EQ(r.bands->rows.size(), 2u);
  EXPECT_EQ(r.bands->rows[0].caption, "250 - 400 mbar");
  // Worked example: the band {250, 400, 120, 4.14, 1.2} prints as caption "250 - 400 mbar" and
  // value "120    4.1 %  ->  1.2 %", so 4.14 is cut to one decimal.
  EXPECT_EQ(r.bands->rows[0].value, "120    4.1 %  ->  1.2 %");
  EXPECT_EQ(r.bands->rows[1].value, "80    -3.5 %  ->  0.4 %");
}
