/*
 * Checks PDF job reports made by the command-line program and by the window's report printer,
 * reading each PDF back with pdftotext and keeping a picture of the first page from pdftoppm. The
 * JobReportFiles fixture gives each test its own temporary folders and runs the command line
 * against them with a headless environment. It also builds the inputs: a calibration file read
 * from the simulated ECU and then edited to known values, and a folder of small road maps. Tests
 * look for captions and values in the extracted text, or for the exit status and error text of
 * failing runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "config/calibration_file.h"
#include "config/settings_steps.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

using ui_test::Finished;

// Job reports made by the command line program, read back as a reader would:
// as text (pdftotext) and as a picture of the first page (pdftoppm).
class JobReportFiles : public ::testing::Test {
 protected:
  JobReportFiles() : files_(ui_test::tempFiles("job-report")) {
    // scratchDir is made up front because the tests write their inputs and PDFs there.
    fs::create_directories(files_.scratchDir);
  }
  ~JobReportFiles() override {
    // Errors go into ec so the destructor never throws; the whole folder around systemFilesDir is
    // removed.
    std::error_code ec;
    fs::remove_all(files_.systemFilesDir.parent_path(), ec);
  }

  // The command line without a display, in its own folders.
  Finished cli(const QStringList& args) const {
    // The program runs with the environment that headless builds from this fixture's folders.
    return ui_test::runProgram(ECUTOOL_CLI_BINARY, args, ui_test::headless(files_));
  }
  static Finished run(const QString& program, const QStringList& args) {
    return ui_test::runProgram(program, args, QProcessEnvironment::systemEnvironment());
  }
  static QString arg(const fs::path& p) { return QString::fromStdString(p.string()); }
  static std::string pdfText(const fs::path& pdf) {
    // -layout keeps columns on their lines, and "-" sends the text to standard output, which is
    // returned.
    return run("pdftotext", {"-layout", arg(pdf), "-"}).out;
  }
  // The first page as a picture beside the screenshots.
  static void keepFirstPage(const fs::path& pdf, const std::string& name) {
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    // Only page 1 is rendered (-f 1 -l 1), at 60 dpi; -singlefile writes it as name.png with no
    // page number added.
    EXPECT_EQ(run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", arg(pdf),
                               shots + "/" + QString::fromStdString(name)})
                  .exitCode,
              0);
  }

  // A calibration file with a gain of 1.234 on bank 1 and a known
  // switch-over temperature.
  fs::path knownFile() {
    const fs::path file = files_.scratchDir / "known.clb";
    // The file starts as a read from the simulated ECU, so every field not changed below holds
    // what the simulator reported.
    const Finished read = cli({"--simulate", "read", "--out", arg(file)});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    FieldReader reader(file);
    // std::get throws if read returns anything but Contents, which fails the test.
    auto contents = std::get<calibration_file::Contents>(calibration_file::read(reader));
    contents.table[data_table::GasGain] = data_table::gainWord(1.234);
    contents.block[config::SwitchTempCode] = 172;
    // switchTemp_ keeps the text the block shows for code 172, so the tests can look for it
    // without repeating the conversion.
    switchTemp_ =
        numeric::plainStr(config::shownValue(contents.block, config::Setting::RegulatorTemp));
    EXPECT_TRUE(calibration_file::write(file, contents.table, contents.block));
    return file;
  }
  // Road maps of a few points.
  fs::path maps() const {
    const fs::path dir = files_.scratchDir / "maps";
    fs::create_directories(dir);
    // The pet files hold three points and the gas files two, one number per CR LF line.
    std::ofstream(dir / "petx.txt") << "250\r\n400\r\n650\r\n";
    std::ofstream(dir / "pety.txt") << "2.2\r\n3.4\r\n5.6\r\n";
    std::ofstream(dir / "gasx.txt") << "260\r\n420\r\n";
    std::ofstream(dir / "gasy.txt") << "2.3\r\n3.6\r\n";
    return dir;
  }

  platform::FileLocations files_;
  std::string switchTemp_;
};

}  // namespace

TEST_F(JobReportFiles, AReportOfAFileReadsAsTextInTurkishAndRussian) {
  const fs::path file = knownFile();
  const fs::path mapDir = maps();
  struct Case {
    const char* lang;
    const char* vehicle;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"0",
       "34 ABC 12, Fiat Doblo, 123456 km",
       {"İŞ RAPORU", "34 ABC 12, Fiat Doblo, 123456 km", "Regülatör sıcaklığı (°C)", "AYARLAR",
        "KALİBRASYON", "YOL HARİTALARI", "Silindir", "Sayfa 1 / "}},
      {"3",
       "А 123 ВС 77, Лада Нива, 98000 км",
       {"ОТЧЁТ О РАБОТЕ", "А 123 ВС 77, Лада Нива, 98000 км", "Темп. редуктора (°C)", "НАСТРОЙКИ",
        "КАЛИБРОВКА", "ДОРОЖНЫЕ КАРТЫ", "Страница 1 / "}},
  };
  // Language "0" is Turkish and "3" Russian; the vehicle text is passed as UTF-8 and must come
  // back unchanged.
  for (const Case& c : cases) {
    const fs::path pdf = files_.scratchDir / (std::string("report-") + c.lang + ".pdf");
    const Finished made =
        cli({"--lang", c.lang, "report", "--out", arg(pdf), "--vehicle",
             QString::fromUtf8(c.vehicle), "--from", arg(file), "--maps", arg(mapDir)});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string text = pdfText(pdf);
    for (const std::string& expected : c.texts)
      EXPECT_NE(text.find(expected), std::string::npos) << c.lang << ": " << expected << "\n"
                                                        << text;
    // The known values beside their captions.
    EXPECT_NE(text.find(switchTemp_), std::string::npos) << text;
    for (const char* value : {"1.234", "Kmap", "MAP (mbar)", "TonP (ms)", "known.clb"})
      EXPECT_NE(text.find(value), std::string::npos) << c.lang << ": " << value;
    // No temporary is left beside it.
    for (const auto& entry : fs::directory_iterator(pdf.parent_path())) {
      // The folder may hold only the inputs and the PDFs made so far; any other name would be a
      // leftover temporary.
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "known.clb" || name == "maps" || name.ends_with(".pdf")) << name;
    }
    keepFirstPage(pdf, std::string("job_report_") + c.lang);
  }
}

TEST_F(JobReportFiles, AReportOfTheSimulatedEcuNamesTheEcuAndItsFaults) {
  const fs::path pdf = files_.scratchDir / "ecu.pdf";
  // Without --from the report comes from the simulated ECU, and --lang 1 gives English captions.
  const Finished made =
      cli({"--simulate", "--lang", "1", "report", "--out", arg(pdf), "--vehicle", "Test car"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::string text = pdfText(pdf);
  for (const char* expected :
       {"JOB REPORT", "Test car", "ECU (as last read)", "STORED FAULTS", "LAST WRITE", "Page 1 / "})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(JobReportFiles, BadInputsAndAnUnwritableReportEndWithTheirStatus) {
  const fs::path bad = files_.scratchDir / "bad.clb";
  std::ofstream(bad) << "not a calibration file\r\n";
  const fs::path badMaps = maps();
  // The maps' pety file is overwritten so that its second line, "three", is not a number.
  std::ofstream(badMaps / "pety.txt") << "2.2\r\nthree\r\n";
  const fs::path pdf = files_.scratchDir / "r.pdf";
  const fs::path good = knownFile();
  struct Case {
    QStringList args;
    int status;
  };
  // Status 5 is expected for the unreadable calibration file, the bad map value and the missing
  // maps folder. Status 9 is expected for an output folder that does not exist, and 1 for a run
  // with no --out.
  const Case cases[] = {
      {{"report", "--out", arg(pdf), "--from", arg(bad)}, 5},
      {{"report", "--out", arg(pdf), "--from", arg(good), "--maps", arg(badMaps)}, 5},
      {{"report", "--out", arg(pdf), "--from", arg(good), "--maps",
        arg(files_.scratchDir / "none")},
       5},
      {{"report", "--out", arg(files_.scratchDir / "no-such-folder" / "r.pdf"), "--from",
        arg(good)},
       9},
      {{"report", "--from", arg(good)}, 1},
  };
  for (const Case& c : cases) {
    const Finished r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.status) << c.args.join(' ').toStdString() << "\n" << r.err;
    // Each failing run must write to standard error and must not leave r.pdf behind.
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(pdf));
  }
}

TEST(JobReportWindow, TheButtonsTakeTheLanguagesCaptionAndTheWindowPrintsToPdf) {
  ui::ApplicationOptions options;
  options.files = ui_test::tempFiles("job-report-window");
  options.shippedFiles = ECUTOOL_DATA_DIR;
  fs::create_directories(options.files.systemFilesDir);
  // Index 3 selects Russian, which the button caption and the PDF text below are checked against.
  std::ofstream(options.files.systemFilesDir / "status.lng") << 3 << "\r\n";
  ui::Application app(options);
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  Tool& tool = app.tool();
  // After Command7 is clicked, CommandReport must be visible with its Russian caption.
  tool.forms.form1.Command7.click();
  auto* button = app.mainWindow().findChild<QPushButton*>("CommandReport");
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->text().toStdString(), "ОТЧЁТ");

  ASSERT_TRUE(tool.jobReport.print);
  // input takes the current data table and config block and returns a variant; std::get throws
  // unless it holds a JobInput.
  const auto input = tool.jobReport.input({tool.shared.DataTable, tool.configState.ConfigBlock},
                                          false, "car.clb", "Лада", tool.jobReport.mapFolder());
  const fs::path pdf = options.files.scratchDir / "window.pdf";
  fs::create_directories(pdf.parent_path());
  ASSERT_TRUE(tool.jobReport.print(tool.jobReport.report(std::get<pages::JobInput>(input)), pdf));
  const std::string text =
      ui_test::runProgram("pdftotext", {QString::fromStdString(pdf.string()), "-"},
                          QProcessEnvironment::systemEnvironment())
          .out;
  EXPECT_NE(text.find("ОТЧЁТ О РАБОТЕ"), std::string::npos) << text;
  // There is no fixture here, so the test removes its temporary folders itself.
  fs::remove_all(options.files.systemFilesDir.parent_path());
}
