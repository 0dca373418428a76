#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "config/calibration_file.h"
#include "config/settings_steps.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Job reports made by the command line program, read back as a reader would:
// as text (pdftotext) and as a picture of the first page (pdftoppm).
class JobReportFiles : public ::testing::Test {
 protected:
  JobReportFiles() : files_(ui_test::tempFiles("job-report")) {
    fs::create_directories(files_.scratchDir);
  }
  ~JobReportFiles() override {
    std::error_code ec;
    fs::remove_all(files_.systemFilesDir.parent_path(), ec);
  }

  static Ran run(const QString& program, const QStringList& args,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Ran r;
    if (!process.waitForFinished(90'000)) {
      process.kill();
      process.waitForFinished();
      r.err = "did not finish in time";
      return r;
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = QString::fromUtf8(process.readAllStandardOutput()).toStdString();
    r.err = QString::fromUtf8(process.readAllStandardError()).toStdString();
    return r;
  }
  // The command line without a display, in its own folders.
  Ran cli(const QStringList& args) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("ECUTOOL_SYSTEM_FILES", QString::fromStdString(files_.systemFilesDir.string()));
    env.insert("ECUTOOL_USER_FILES", QString::fromStdString(files_.userFilesDir.string()));
    env.insert("ECUTOOL_SCRATCH", QString::fromStdString(files_.scratchDir.string()));
    return run(ECUTOOL_CLI_BINARY, args, env);
  }
  static QString arg(const fs::path& p) { return QString::fromStdString(p.string()); }
  static std::string pdfText(const fs::path& pdf) {
    return run("pdftotext", {"-layout", arg(pdf), "-"}).out;
  }
  // The first page as a picture beside the screenshots.
  static void keepFirstPage(const fs::path& pdf, const std::string& name) {
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_EQ(run("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", arg(pdf),
                               shots + "/" + QString::fromStdString(name)})
                  .exitCode,
              0);
  }

  // A calibration file with a gain of 1.234 on bank 1 and a known
  // switch-over temperature.
  fs::path knownFile() {
    const fs::path file = files_.scratchDir / "known.clb";
    const Ran read = cli({"--simulate", "read", "--out", arg(file)});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    FieldReader reader(file);
    auto contents = std::get<calibration_file::Contents>(calibration_file::read(reader));
    contents.table[data_table::GasGain] = data_table::gainWord(1.234);
    contents.block[config::SwitchTempCode] = 172;
    switchTemp_ =
        numeric::plainStr(config::shownValue(contents.block, config::Setting::RegulatorTemp));
    EXPECT_TRUE(calibration_file::write(file, contents.table, contents.block));
    return file;
  }
  // Road maps of a few points.
  fs::path maps() const {
    const fs::path dir = files_.scratchDir / "maps";
    fs::create_directories(dir);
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
       {"İŞ RAPORU", "34 ABC 12, Fiat Doblo, 123456 km", "Regülatör sıcaklığı (C)", "AYARLAR",
        "KALİBRASYON", "YOL HARİTALARI", "Silindir", "Sayfa 1 / "}},
      {"3",
       "А 123 ВС 77, Лада Нива, 98000 км",
       {"ОТЧЁТ О РАБОТЕ", "А 123 ВС 77, Лада Нива, 98000 км", "Темп. редуктора (C)", "НАСТРОЙКИ",
        "КАЛИБРОВКА", "ДОРОЖНЫЕ КАРТЫ", "Страница 1 / "}},
  };
  for (const Case& c : cases) {
    const fs::path pdf = files_.scratchDir / (std::string("report-") + c.lang + ".pdf");
    const Ran made =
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
    EXPECT_EQ(std::distance(fs::directory_iterator(pdf.parent_path()), {}), 4);
    keepFirstPage(pdf, std::string("job_report_") + c.lang);
  }
}

TEST_F(JobReportFiles, AReportOfTheSimulatedEcuNamesTheEcuAndItsFaults) {
  const fs::path pdf = files_.scratchDir / "ecu.pdf";
  const Ran made =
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
  std::ofstream(badMaps / "pety.txt") << "2.2\r\nthree\r\n";
  const fs::path pdf = files_.scratchDir / "r.pdf";
  const fs::path good = knownFile();
  struct Case {
    QStringList args;
    int status;
  };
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
    const Ran r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.status) << c.args.join(' ').toStdString() << "\n" << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(pdf));
  }
}
