#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "link/frames.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

using ui_test::Finished;

// The built command line program with its own fresh folders, against the
// simulated ECU behind a pseudo-terminal.
class CommandLine : public ::testing::Test {
 protected:
  CommandLine() : files_(ui_test::tempFiles(name().c_str())) {}
  ~CommandLine() override {
    std::error_code ec;
    fs::remove_all(files_.systemFilesDir.parent_path(), ec);
  }

  static std::string name() {
    return std::string("cli-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  fs::path scratchFile(const std::string& file) const {
    fs::create_directories(files_.scratchDir);
    return files_.scratchDir / file;
  }

  Finished run(const QStringList& args, int ms = 90'000) const {
    return ui_test::runProgram(ECUTOOL_CLI_BINARY, args, ui_test::headless(files_), ms);
  }

  platform::FileLocations files_;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(CommandLine, ProbeFindsTheSimulatedEcuOnItsPseudoTerminal) {
  const Finished r = run({"--simulate", "probe"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("COM1 /dev/pts/")) << r.out;
  EXPECT_EQ(r.out.find("no-program"), std::string::npos);
}

TEST_F(CommandLine, ProbeOfAMissingPortSaysNoEcuFound) {
  const Finished r = run({"--port", "/dev/ecutool-no-such-device", "--timeout", "2", "probe"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_FALSE(r.err.empty());
}

TEST_F(CommandLine, ReadThenWriteOfTheSameFileIsVerifiedAndTheTraceShowsBothBlocks) {
  const fs::path file = scratchFile("read.clb");
  const fs::path trace = scratchFile("read.trace");
  const Finished read = run({"--simulate", "--trace", QString::fromStdString(trace.string()),
                             "read", "--out", QString::fromStdString(file.string())});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const std::string text = fileText(file);
  EXPECT_EQ(linesOf(text).size(), 138u);
  EXPECT_NE(text.find("\r\n252\r\n"), std::string::npos);

  // Standard output carries the same bytes as --out.
  const Finished again = run({"--simulate", "read"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, text);

  const std::vector<std::string> traced = linesOf(fileText(trace));
  auto requestAnsweredAt = [&](const std::string& request) {
    for (std::size_t i = 0; i + 1 < traced.size(); ++i)
      if (traced[i].ends_with(" TX " + request) && traced[i + 1].find(" RX ") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(requestAnsweredAt("AA 42 02")) << fileText(trace);
  EXPECT_TRUE(requestAnsweredAt("AA 58 02")) << fileText(trace);
  // Each block is read twice: the request sent, then its echo and the whole
  // reply received.
  auto exchanges = [&](const std::string& request, int replyLength) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < traced.size(); ++i) {
      const std::string& reply = traced[i + 1];
      const auto rx = reply.find(" RX " + request + " ");
      n += traced[i].ends_with(" TX " + request) && rx != std::string::npos &&
           std::count(reply.begin() + rx, reply.end(), ' ') == 2 + 3 + replyLength - 1;
    }
    return n;
  };
  EXPECT_EQ(exchanges("AA 42 02", frames::kConfigReplyLength), 2) << fileText(trace);
  EXPECT_EQ(exchanges("AA 58 02", frames::kTableReplyLength), 2) << fileText(trace);

  const Finished write = run({"--simulate", "write", QString::fromStdString(file.string())});
  EXPECT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(write.out, "verified\n");
}

TEST_F(CommandLine, AWriteKeepsRestorePointsThatListAndCompare) {
  const fs::path read = scratchFile("ecu.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(read.string())}).exitCode,
            0);
  // The switch-over temperature code, the image's fourth value, changed.
  std::vector<std::string> lines = linesOf(fileText(read));
  ASSERT_EQ(lines.size(), 138u);
  const std::string code = lines[45];
  lines[45] = std::to_string(std::stoi(code) + 4);
  const fs::path changed = scratchFile("changed.clb");
  {
    std::ofstream out(changed, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  const auto arg = [](const fs::path& p) { return QString::fromStdString(p.string()); };

  const Finished same = run({"--simulate", "diff", arg(read), arg(read)});
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_TRUE(same.out.empty()) << same.out;
  const Finished differ = run({"--simulate", "--lang", "1", "diff", arg(read), arg(changed)});
  EXPECT_EQ(differ.exitCode, 7) << differ.err;
  ASSERT_EQ(linesOf(differ.out).size(), 1u) << differ.out;
  EXPECT_NE(differ.out.find("[" + code + " -> " + lines[45] + "]"), std::string::npos)
      << differ.out;

  ASSERT_EQ(run({"--simulate", "write", arg(changed)}).exitCode, 0);
  const Finished listed = run({"--simulate", "--lang", "1", "restore-points"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  const std::vector<std::string> points = linesOf(listed.out);
  ASSERT_EQ(points.size(), 2u) << listed.out;
  EXPECT_NE(points[0].find("-after-cli-write.clb"), std::string::npos) << points[0];
  EXPECT_NE(points[1].find("-before-cli-write.clb"), std::string::npos) << points[1];
  const QString before = QString::fromStdString(points[1].substr(0, points[1].find(' ')));
  const QString after = QString::fromStdString(points[0].substr(0, points[0].find(' ')));
  // The point before holds the file read, the one after the file written;
  // each run's simulated ECU starts new, as the point before found it.
  EXPECT_EQ(run({"--simulate", "diff", before, arg(read)}).exitCode, 0);
  EXPECT_EQ(run({"--simulate", "diff", after, arg(changed)}).exitCode, 0);
  EXPECT_EQ(run({"--simulate", "diff", before, "ecu"}).exitCode, 0);
  EXPECT_EQ(run({"--simulate", "diff", before, after}).exitCode, 7);
}

TEST_F(CommandLine, ATruncatedFileIsRefusedWithItsLineAndNothingIsSent) {
  const fs::path file = scratchFile("short.clb");
  std::ofstream(file, std::ios::binary) << "252\r\n1\r\n2\r\n";
  const fs::path trace = scratchFile("short.trace");
  const Finished r =
      run({"--simulate", "--lang", "1", "--trace", QString::fromStdString(trace.string()), "write",
           QString::fromStdString(file.string())});
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" 3"), std::string::npos) << r.err;
  EXPECT_TRUE(fileText(trace).empty()) << fileText(trace);
}

TEST_F(CommandLine, LivePrintsTheRecordingHeaderAndOneLinePerFrame) {
  const Finished dta = run({"--simulate", "live", "--frames", "10"});
  ASSERT_EQ(dta.exitCode, 0) << dta.err;
  const std::vector<std::string> lines = linesOf(dta.out);
  ASSERT_EQ(lines.size(), 11u) << dta.out;
  EXPECT_TRUE(lines[0].starts_with("\"Time\",\"RPM\"")) << lines[0];
  EXPECT_TRUE(lines[10].starts_with("2,")) << lines[10];

  const Finished csv = run({"--simulate", "live", "--frames", "3", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  const std::vector<std::string> plain = linesOf(csv.out);
  ASSERT_EQ(plain.size(), 4u) << csv.out;
  EXPECT_TRUE(plain[0].starts_with("Time,RPM,")) << plain[0];
  EXPECT_EQ(csv.out.find('"'), std::string::npos);
  EXPECT_EQ(csv.out.find('\r'), std::string::npos);
}

TEST(WindowTrace, TheWindowsDiscoveryIsTracedFrameByFrame) {
  ui::ApplicationOptions options;
  options.simulate = true;
  options.files = ui_test::tempFiles("window-trace");
  options.shippedFiles = ECUTOOL_DATA_DIR;
  const fs::path trace = options.files.scratchDir.parent_path() / "window.trace";
  fs::create_directories(trace.parent_path());
  options.trace = trace;
  {
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    ui_test::Deadline deadline(60'000, "the traced window did not find the simulated ECU");
    QTimer::singleShot(0, app.mainWindow().findChild<QPushButton*>("Command3"),
                       &QPushButton::click);
    ASSERT_TRUE(ui_test::runEventsUntil([&] { return app.tool().app.PortFound == 1; }, 30'000));
  }
  const std::vector<std::string> lines = linesOf(fileText(trace));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(fileText(trace).find(" -- open COM3\n"), std::string::npos) << fileText(trace);
  bool asked = false, answered = false;
  for (const std::string& line : lines) {
    asked = asked || line.ends_with(" TX AA 37 02");
    answered = answered || (asked && line.find(" RX AA 37 02 ") != std::string::npos);
  }
  EXPECT_TRUE(asked && answered) << fileText(trace);
}

TEST(CommandLineOptions, UsageErrorsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "no command given"},
      {{"fly"}, "unknown command fly"},
      {{"write"}, "write needs one calibration file"},
      {{"update"}, "update needs one program file"},
      {{"--simulated-behaviour", "silent", "probe"}, "--simulated-behaviour needs --simulate"},
      {{"diff", "a.clb"}, "diff needs two sources"},
      {{"read", "extra"}, "unexpected argument extra"},
      {{"--frames", "3", "live"}, "unknown option --frames"},
      {{"live", "--frames", "0"}, "--frames needs a whole number from 1"},
      {{"live", "--format", "xls"}, "--format is dta or csv"},
      {{"--timeout"}, "--timeout needs a value"},
      {{"--clear", "faults"}, "unknown option --clear"},
      {{"--port", "/dev/ttyUSB0", "--simulate", "probe"},
       "--port and --simulate exclude each other"},
  };
  for (const Case& c : cases) {
    const auto parsed = cli::parseOptions(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.error;
    EXPECT_EQ(std::get<std::string>(parsed), c.error);
  }
}

TEST(CommandLineOptions, CommandsTakeTheirOwnOptions) {
  const auto parsed = cli::parseOptions(
      {"--simulate", "--lang", "2", "--timeout", "5", "live", "--frames", "7", "--format", "csv"});
  ASSERT_TRUE(std::holds_alternative<cli::Options>(parsed)) << std::get<std::string>(parsed);
  const cli::Options& o = std::get<cli::Options>(parsed);
  EXPECT_TRUE(o.simulate);
  EXPECT_EQ(o.language, 2);
  EXPECT_EQ(o.timeoutSeconds, 5);
  EXPECT_EQ(o.command, cli::Command::Live);
  EXPECT_EQ(o.frames, 7);
  EXPECT_EQ(o.format, cli::LiveFormat::Csv);
}

TEST_F(CommandLine, FaultsClearIsConfirmedByTheEcu) {
  const Finished r = run({"--simulate", "--lang", "1", "faults", "--clear"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("No faults are stored in the ECU."), std::string::npos) << r.err;
}

TEST_F(CommandLine, DetectPrintsTypeOrderAndCylinderCount) {
  const Finished r = run({"--simulate", "--lang", "1", "detect"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(lines[2], std::to_string(std::count(lines[1].begin(), lines[1].end(), '-') + 1))
      << r.out;
}

TEST_F(CommandLine, UsageErrorExitsOneWithTheUsage) {
  const Finished r = run({"fly"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Usage: ecutool-cli"), std::string::npos);
}

// The simulated ECU misbehaving in a named way, and what the command says.
TEST_F(CommandLine, FailuresEndWithTheirOwnExitStatus) {
  const fs::path file = scratchFile("good.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(file.string())}).exitCode,
            0);
  const QString image = QString::fromStdString(
      (fs::path(ECUTOOL_DATA_DIR) / "TIP4" / "SIMULATOR-TEST-IMAGE-4cyl.vk3m").string());
  struct Case {
    const char* behaviour;
    QStringList args;
    int exitCode;
  };
  const Case cases[] = {
      {"silent", {"probe"}, 2},
      {"engine-on-gas", {"read"}, 6},
      {"stores-wrongly", {"write", QString::fromStdString(file.string())}, 4},
      {"silent", {"update", image}, 2},
      {"engine-on-gas", {"update", image}, 6},
  };
  for (const Case& c : cases) {
    const Finished r = run(
        QStringList{"--simulate", "--simulated-behaviour", c.behaviour, "--timeout", "5"} + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.behaviour << ": " << r.err;
    EXPECT_FALSE(r.err.empty()) << c.behaviour;
    EXPECT_TRUE(r.out.empty()) << c.behaviour << ": " << r.out;
  }
}

TEST_F(CommandLine, LiveEndsWhenNoGoodFrameCameForTheTimeout) {
  const Finished r =
      run({"--simulate", "--simulated-behaviour", "bad-frames", "--timeout", "5", "live"});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  // The header and the good frames before the stream went bad; then nothing.
  const std::vector<std::string> lines = linesOf(r.out);
  ASSERT_GE(lines.size(), 2u) << r.out;
  EXPECT_LT(lines.size(), 20u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("\"Time\"")) << lines[0];
}

TEST_F(CommandLine, ProbeTellsAnEcuWithoutItsProgram) {
  const Finished r = run({"--simulate", "--simulated-behaviour", "without-program", "probe"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("COM1 /dev/pts/")) << r.out;
  EXPECT_TRUE(r.out.ends_with(" no-program\n")) << r.out;
}

TEST_F(CommandLine, AnUnusableProgramFileIsRefusedWithItsLineAndNothingIsSent) {
  const fs::path file = scratchFile("short.vk3m");
  std::ofstream(file, std::ios::binary) << "1\r\n2\r\nabc\r\n";
  const fs::path trace = scratchFile("update.trace");
  const Finished r =
      run({"--simulate", "--lang", "1", "--trace", QString::fromStdString(trace.string()), "update",
           QString::fromStdString(file.string())});
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find(" 3 - short.vk3m"), std::string::npos) << r.err;
  EXPECT_TRUE(fileText(trace).empty()) << fileText(trace);
}

// An ECU without a program, as at the end of a production line: the update
// loads the shipped image, verifies it, and the ECU runs it.
TEST_F(CommandLine, UpdateLoadsAndVerifiesTheProgramWithProgressOnStandardError) {
  const fs::path image = fs::path(ECUTOOL_DATA_DIR) / "TIP4" / "SIMULATOR-TEST-IMAGE-4cyl.vk3m";
  const Finished r = run({"--simulate", "--simulated-behaviour", "without-program", "--lang", "1",
                          "update", QString::fromStdString(image.string())},
                         110'000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "verified\n");
  const std::vector<std::string> said = linesOf(r.err);
  EXPECT_GE(std::count_if(said.begin(), said.end(),
                          [](const std::string& l) { return l.ends_with("/54"); }),
            50)
      << r.err;
}

}  // namespace
