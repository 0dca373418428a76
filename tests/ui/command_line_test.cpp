/*
 * Runs the built command line program as a separate process, mostly with --simulate so that it
 * talks to the simulated ECU behind a pseudo-terminal. Each test checks the exit status, standard
 * output, standard error and, where asked, the --trace file of frames sent (TX) and received (RX).
 * The CommandLine fixture gives each test fresh folders named after it and removes them
 * afterwards; run and runWithOutput start the program through ui_test::runProgram in a headless
 * environment. Some tests instead call the option parser, CliDialogs or the recording parser
 * in-process, or start the program with QProcess to pipe it or send it signals. The statuses seen
 * here include 1 for usage errors, 2 when no ECU answers, 5 for a refused file and 9 when output
 * could not be written.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_dialogs.h"
#include "cli/options.h"
#include "link/frames.h"
#include "live/recording_file.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

using ui_test::Finished;

// The built command line program with its own fresh folders, against the
// simulated ECU behind a pseudo-terminal.
class CommandLine : public ::testing::Test {
 protected:
  // The folder name carries the test's name, so each test's files stay apart from every other
  // test's.
  CommandLine() : files_(ui_test::tempFiles(name().c_str())) {}
  ~CommandLine() override {
    std::error_code ec;
    // The per-test root is the parent of systemFilesDir. Errors are ignored so that a missing
    // folder cannot fail the destructor.
    fs::remove_all(files_.systemFilesDir.parent_path(), ec);
  }

  static std::string name() {
    return std::string("cli-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  fs::path scratchFile(const std::string& file) const {
    fs::create_directories(files_.scratchDir);
    return files_.scratchDir / file;
  }

  // The program's environment: its own folders, no display.
  void prepare(QProcess& process) const {
    process.setProcessEnvironment(ui_test::headless(files_));
  }

  // The default limit is 180 seconds; the update test passes a longer one.
  Finished run(const QStringList& args, int ms = 180'000) const {
    return ui_test::runProgram(ECUTOOL_CLI_BINARY, args, ui_test::headless(files_), ms);
  }

  // The program with standard output to `out` (a file or device).
  Finished runWithOutput(const QStringList& args, const fs::path& out) const {
    // Standard output goes to `out`, so a device such as /dev/full can make its writes fail.
    return ui_test::runProgram(ECUTOOL_CLI_BINARY, args, ui_test::headless(files_), 180'000,
                               QString::fromStdString(out.string()));
  }

  platform::FileLocations files_;
};

// Splits on LF and drops one trailing CR, so CR LF and LF text give the same lines. Because
// getline is used, a final line end adds no empty line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

using ui_test::fileText;

// A copy of a calibration file with the switch-over temperature code, the
// image's fourth value, raised by 4; returns the copy's lines.
std::vector<std::string> writeChangedCopy(const fs::path& from, const fs::path& to) {
  std::vector<std::string> lines = linesOf(fileText(from));
  if (lines.size() > 45) lines[45] = std::to_string(std::stoi(lines[45]) + 4);
  std::ofstream out(to, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  return lines;
}

TEST_F(CommandLine, ProbeFindsTheSimulatedEcuOnItsPseudoTerminal) {
  const Finished r = run({"--simulate", "probe"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A probe prints the COM name and the pseudo-terminal device it found. An ECU that holds its
  // program gets no "no-program" mark.
  EXPECT_TRUE(r.out.starts_with("COM1 /dev/pts/")) << r.out;
  EXPECT_EQ(r.out.find("no-program"), std::string::npos);
}

TEST_F(CommandLine, ProbeOfAMissingPortSaysNoEcuFound) {
  // A port that cannot be opened counts as no ECU: status 2, with only standard error written.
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
  // A read file holds 138 values, one per line.
  EXPECT_EQ(linesOf(text).size(), 138u);
  EXPECT_NE(text.find("\r\n252\r\n"), std::string::npos);

  // Standard output carries the same bytes as --out.
  const Finished again = run({"--simulate", "read"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Without --out, the file's exact bytes, CR LF included, go to standard output.
  EXPECT_EQ(again.out, text);

  const std::vector<std::string> traced = linesOf(fileText(trace));
  // A request counts as answered when its TX line is directly followed by an RX line.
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
      // The RX line must start with the echo of the request.
      const auto rx = reply.find(" RX " + request + " ");
      // After " RX " come the 3 echoed bytes and replyLength reply bytes, single-spaced, so a
      // whole reply has 2 + 3 + replyLength − 1 spaces from rx on. For example, a 10-byte reply
      // gives 14 spaces; a reply cut short gives fewer and does not count.
      n += traced[i].ends_with(" TX " + request) && rx != std::string::npos &&
           std::count(reply.begin() + rx, reply.end(), ' ') == 2 + 3 + replyLength - 1;
    }
    return n;
  };
  EXPECT_EQ(exchanges("AA 42 02", frames::kConfigReplyLength), 2) << fileText(trace);
  EXPECT_EQ(exchanges("AA 58 02", frames::kTableReplyLength), 2) << fileText(trace);

  const Finished write = run({"--simulate", "write", QString::fromStdString(file.string())});
  EXPECT_EQ(write.exitCode, 0) << write.err;
  // The write reads the ECU back and prints "verified" only when it matches.
  EXPECT_EQ(write.out, "verified\n");
}

TEST_F(CommandLine, AWriteKeepsRestorePointsThatListAndCompare) {
  const fs::path read = scratchFile("ecu.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(read.string())}).exitCode,
            0);
  const std::vector<std::string> original = linesOf(fileText(read));
  ASSERT_EQ(original.size(), 138u);
  // Remembers the original switch-over code, which the diff must show next to its changed value.
  const std::string code = original[45];
  const fs::path changed = scratchFile("changed.clb");
  const std::vector<std::string> lines = writeChangedCopy(read, changed);
  const auto arg = [](const fs::path& p) { return QString::fromStdString(p.string()); };

  const Finished same = run({"--simulate", "diff", arg(read), arg(read)});
  EXPECT_EQ(same.exitCode, 0) << same.err;
  // Identical sources give status 0 and no output.
  EXPECT_TRUE(same.out.empty()) << same.out;
  const Finished differ = run({"--simulate", "--lang", "1", "diff", arg(read), arg(changed)});
  EXPECT_EQ(differ.exitCode, 7) << differ.err;
  ASSERT_EQ(linesOf(differ.out).size(), 1u) << differ.out;
  // Differing sources give status 7 and one line per differing value, with the old and new value
  // in brackets.
  EXPECT_NE(differ.out.find("[" + code + " -> " + lines[45] + "]"), std::string::npos)
      << differ.out;

  ASSERT_EQ(run({"--simulate", "write", arg(changed)}).exitCode, 0);
  const Finished listed = run({"--simulate", "--lang", "1", "restore-points"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  const std::vector<std::string> points = linesOf(listed.out);
  ASSERT_EQ(points.size(), 2u) << listed.out;
  // The listing puts the point taken after the write first and the point before it second.
  EXPECT_NE(points[0].find("-after-cli-write.clb"), std::string::npos) << points[0];
  EXPECT_NE(points[1].find("-before-cli-write.clb"), std::string::npos) << points[1];
  // Each listed line starts with the point's path, up to the first space.
  const QString before = QString::fromStdString(points[1].substr(0, points[1].find(' ')));
  const QString after = QString::fromStdString(points[0].substr(0, points[0].find(' ')));
  // The point before holds the file read, the one after the file written;
  // each run's simulated ECU starts new, as the point before found it.
  EXPECT_EQ(run({"--simulate", "diff", before, arg(read)}).exitCode, 0);
  EXPECT_EQ(run({"--simulate", "diff", after, arg(changed)}).exitCode, 0);
  // "ecu" as a diff source reads the simulated ECU.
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
  // The trace stays empty, so the file is checked before any frame is sent.
  EXPECT_TRUE(fileText(trace).empty()) << fileText(trace);
}

// diff writes nothing, so it does not say that nothing was written; a write
// of the same file does. Text after the 138th value is refused where it is.
TEST_F(CommandLine, ABadFileIsNamedAsDiffAndWriteUseIt) {
  const fs::path good = scratchFile("good.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(good.string())}).exitCode,
            0);
  const fs::path joined = scratchFile("joined.clb");
  std::ofstream(joined, std::ios::binary) << fileText(good) << fileText(good);
  const QString bad = QString::fromStdString(joined.string());
  // diff of two files runs without --simulate, since it needs no ECU.
  const Finished diff = run({"--lang", "1", "diff", bad, QString::fromStdString(good.string())});
  EXPECT_EQ(diff.exitCode, 5) << diff.err;
  EXPECT_NE(diff.err.find("after its 138 values"), std::string::npos) << diff.err;
  EXPECT_NE(diff.err.find(" 139"), std::string::npos) << diff.err;
  EXPECT_EQ(diff.err.find("Nothing was written"), std::string::npos) << diff.err;
  const Finished write = run({"--simulate", "--lang", "1", "write", bad});
  EXPECT_EQ(write.exitCode, 5) << write.err;
  // Only write adds the sentence saying that nothing reached the ECU.
  EXPECT_NE(write.err.find("Nothing was written to the ECU."), std::string::npos) << write.err;
}

TEST_F(CommandLine, LivePrintsTheRecordingHeaderAndOneLinePerFrame) {
  const Finished dta = run({"--simulate", "live", "--frames", "10"});
  ASSERT_EQ(dta.exitCode, 0) << dta.err;
  const std::vector<std::string> lines = linesOf(dta.out);
  // The header plus one line per frame.
  ASSERT_EQ(lines.size(), 11u) << dta.out;
  EXPECT_TRUE(lines[0].starts_with("\"Time\",\"RPM\"")) << lines[0];
  // Frames come 0.2 s apart, so the tenth is at time 2, printed without a decimal part.
  EXPECT_TRUE(lines[10].starts_with("2,")) << lines[10];

  const Finished csv = run({"--simulate", "live", "--frames", "3", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  const std::vector<std::string> plain = linesOf(csv.out);
  ASSERT_EQ(plain.size(), 4u) << csv.out;
  EXPECT_TRUE(plain[0].starts_with("Time,RPM,")) << plain[0];
  EXPECT_EQ(csv.out.find('"'), std::string::npos);
  // The csv format is bare: no quotes and LF line ends only.
  EXPECT_EQ(csv.out.find('\r'), std::string::npos);
}

// The printed lines are the simulated idle's readings, line by line as the
// viewer reads a recording.
TEST_F(CommandLine, LiveLinesCarryTheReadingsOfTheStream) {
  const Finished csv = run({"--simulate", "live", "--frames", "5", "--format", "csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // "PETROL" is the only word counted as petrol, so fuel 1 on every line below means each line's
  // fuel word is PETROL.
  const live::RecordingData data = live::parseRecording(csv.out, {"PETROL"});
  ASSERT_EQ(data.size(), 5u) << csv.out;
  EXPECT_EQ(data.problem.kind, live::RecordingProblem::Kind::None) << csv.out;
  constexpr int kMap = 3, kP1 = 4, kDeltaP = 5;
  for (std::size_t i = 0; i < data.size(); ++i) {
    EXPECT_NEAR(data.time[i], 0.2 * (i + 1), 1e-6) << csv.out;
    EXPECT_GT(data.values[live::kRpmChannel][i], 500) << csv.out;
    EXPECT_LT(data.values[live::kRpmChannel][i], 1200) << csv.out;
    EXPECT_GT(data.values[kMap][i], 200) << csv.out;
    // DeltaP must be exactly P1 − MAP on each line.
    EXPECT_EQ(data.values[kDeltaP][i], data.values[kP1][i] - data.values[kMap][i]) << csv.out;
    EXPECT_EQ(data.values[live::kFuelChannel][i], 1) << csv.out;
  }
}

// The window application, run with --simulate-like options and a trace, finds the simulated ECU.
// The trace must show COM3 being opened and an AA 37 02 request, with an RX of it after the
// request.
TEST(WindowTrace, TheWindowsDiscoveryIsTracedFrameByFrame) {
  ui::ApplicationOptions options;
  options.simulate = true;
  options.files = ui_test::tempFiles("window-trace");
  options.shippedFiles = ECUTOOL_DATA_DIR;
  const fs::path trace = options.files.scratchDir.parent_path() / "window.trace";
  fs::create_directories(trace.parent_path());
  options.trace = trace;
  {
    // The block ends the application before its trace is read.
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    ui_test::Deadline deadline(120'000, "the traced window did not find the simulated ECU");
    // The click is queued to run inside the event loop that runEventsUntil drives.
    QTimer::singleShot(0, app.mainWindow().findChild<QPushButton*>("Command3"),
                       &QPushButton::click);
    ASSERT_TRUE(ui_test::runEventsUntil([&] { return app.tool().app.PortFound == 1; }, 60'000));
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

// Errors come back as the string alternative of the parse result, one exact message per case.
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
      {{"road-fit", "--gain", "1.2"}, "--gain and --offset go together"},
      {{"road-fit", "--gain", "1,2", "--offset", "0"}, "--gain needs a number with a point"},
      {{"road-fit", "--bank", "3"}, "--bank is 1 or 2"},
      {{"road-fit", "--gain", "1", "--offset", "0", "--clb", "a.clb"},
       "--gain/--offset and --clb exclude each other"},
      {{"--car", "hatchback", "probe"}, "--car needs --simulate"},
      {{"--simulate", "--car", "lorry", "probe"}, "--car is one of hatchback, estate, van, saloon"},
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
  // The string alternative is printed only if parsing failed.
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
  // The ECU's confirmation goes to standard error, and standard output stays empty.
  EXPECT_NE(r.err.find("No faults are stored in the ECU."), std::string::npos) << r.err;
}

TEST_F(CommandLine, DetectPrintsTypeOrderAndCylinderCount) {
  const Finished r = run({"--simulate", "--lang", "1", "detect"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_FALSE(lines[0].empty());
  // The third line is the cylinder count, one more than the number of dashes in the order on the
  // second line. For example, "1-3-4-2" gives 4.
  EXPECT_EQ(lines[2], std::to_string(std::count(lines[1].begin(), lines[1].end(), '-') + 1))
      << r.out;
}

TEST_F(CommandLine, UsageErrorExitsOneWithTheUsage) {
  const Finished r = run({"fly"});
  EXPECT_EQ(r.exitCode, 1);
  // A usage error exits with status 1 and prints the usage on standard error.
  EXPECT_NE(r.err.find("Usage: ecutool-cli"), std::string::npos);
}

// The simulated ECU misbehaving in a named way, and what the command says.
TEST_F(CommandLine, FailuresEndWithTheirOwnExitStatus) {
  const fs::path read = scratchFile("good.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(read.string())}).exitCode,
            0);
  // What the ECU does not hold yet: a write that does not arrive as sent (a
  // busy machine may leave a gap the ECU drops the block for) must fail too.
  const fs::path file = scratchFile("changed.clb");
  // A changed copy, so the block written differs from what the ECU already holds.
  writeChangedCopy(read, file);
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
  // Status 3 once no good frame has come within the timeout.
  EXPECT_EQ(r.exitCode, 3) << r.err;
  // The header and the good frames before the stream went bad; then nothing.
  const std::vector<std::string> lines = linesOf(r.out);
  ASSERT_GE(lines.size(), 2u) << r.out;
  // The good frames printed before the stream went bad stay under 20 lines.
  EXPECT_LT(lines.size(), 20u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("\"Time\"")) << lines[0];
}

TEST_F(CommandLine, ProbeTellsAnEcuWithoutItsProgram) {
  const Finished r = run({"--simulate", "--simulated-behaviour", "without-program", "probe"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("COM1 /dev/pts/")) << r.out;
  // An ECU without its program is still found, and gets the " no-program" mark.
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
  // The error gives the bad line, 3, before the file name, and the empty trace shows that nothing
  // was sent.
  EXPECT_NE(r.err.find(" 3 - short.vk3m"), std::string::npos) << r.err;
  EXPECT_TRUE(fileText(trace).empty()) << fileText(trace);
}

// The 8-cylinder image for the simulated 4-cylinder ECU: the question the
// window would ask ends the command before anything is sent.
TEST_F(CommandLine, AQuestionEndsTheUpdateBeforeAnythingIsSent) {
  const fs::path image = fs::path(ECUTOOL_DATA_DIR) / "TIP8" / "SIMULATOR-TEST-IMAGE-8cyl.vk3m";
  const fs::path trace = scratchFile("update.trace");
  const Finished r =
      run({"--simulate", "--lang", "1", "--trace", QString::fromStdString(trace.string()), "update",
           QString::fromStdString(image.string())});
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("not in the expected program folder"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
  const std::string sent = fileText(trace);
  // The ECU is read before the question is asked, and no A3 A3 A3 frame follows.
  EXPECT_NE(sent.find("AA 42 02"), std::string::npos) << sent;  // the ECU was read
  EXPECT_EQ(sent.find("A3 A3 A3"), std::string::npos) << sent;
}

// Only the question named through answeredByCommand is answered Ok. Any other Ok/Cancel question
// is answered Cancel and kept as the refused one, unless force is set. A box with only Ok is
// answered Ok.
TEST(CliDialogs, OnlyTheCommandsOwnQuestionIsAnsweredYesUnlessForced) {
  using platform::MessageButtons;
  using platform::MessageResult;
  struct Case {
    bool force;
    std::string text;
    MessageButtons buttons;
    MessageResult answer;
    bool refused;
  };
  const Case cases[] = {
      {false, "erase and load?", MessageButtons::OkCancel, MessageResult::Ok, false},
      {false, "use it anyway?", MessageButtons::OkCancel, MessageResult::Cancel, true},
      {true, "use it anyway?", MessageButtons::OkCancel, MessageResult::Ok, false},
      {false, "version notice", MessageButtons::Ok, MessageResult::Ok, false},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    cli::CliDialogs dialogs(err);
    dialogs.setForce(c.force);
    dialogs.answeredByCommand("erase and load?");
    EXPECT_EQ(dialogs.messageBox({c.text, "", c.buttons}), c.answer) << c.text;
    EXPECT_EQ(dialogs.refusedQuestion().has_value(), c.refused) << c.text;
    // Each question's text goes to the error stream, whatever the answer.
    EXPECT_EQ(err.str(), c.text + "\n");  // every question is shown
  }
}

// An ECU without a program, as at the end of a production line: the update
// loads the shipped image, verifies it, and the ECU runs it.
TEST_F(CommandLine, UpdateLoadsAndVerifiesTheProgramWithProgressOnStandardError) {
  const fs::path image = fs::path(ECUTOOL_DATA_DIR) / "TIP4" / "SIMULATOR-TEST-IMAGE-4cyl.vk3m";
  const Finished r = run({"--simulate", "--simulated-behaviour", "without-program", "--lang", "1",
                          "update", QString::fromStdString(image.string())},
                         300'000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "verified\n");
  const std::vector<std::string> said = linesOf(r.err);
  // Progress lines end in "/54". At least 50 must reach standard error.
  EXPECT_GE(std::count_if(said.begin(), said.end(),
                          [](const std::string& l) { return l.ends_with("/54"); }),
            50)
      << r.err;
}

// Output that cannot be written (a full disk) ends the command with status
// 9 and the reason, whichever output it is.
TEST_F(CommandLine, OutputThatCouldNotBeWrittenEndsWithStatusNine) {
  struct Case {
    const char* what;
    QStringList args;
    fs::path stdoutFile;
    const char* said;
  };
  // Writes to /dev/full fail with "No space left on device". In the trace case, standard output
  // goes to /dev/null, so only the trace fails.
  const Case cases[] = {
      {"read to standard output",
       {"--simulate", "read"},
       "/dev/full",
       "standard output: No space left on device"},
      {"live to standard output",
       {"--simulate", "live", "--frames", "100"},
       "/dev/full",
       "standard output: No space left on device"},
      {"the trace",
       {"--simulate", "--trace", "/dev/full", "probe"},
       "/dev/null",
       "could not be written: /dev/full"},
  };
  for (const Case& c : cases) {
    const Finished r = runWithOutput(c.args, c.stdoutFile);
    EXPECT_EQ(r.exitCode, 9) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
  }
}

// A folder that cannot take the file is found before the ECU is read.
TEST_F(CommandLine, ReadChecksTheOutputFolderBeforeReadingTheEcu) {
  const fs::path notAFolder = scratchFile("plain-file");
  std::ofstream(notAFolder) << "x";
  const fs::path trace = scratchFile("folder.trace");
  // One path lies under a plain file and the other under a folder that does not exist. Both must
  // end with status 9 naming the path, with no TX in the trace.
  for (const fs::path& out : {notAFolder / "car.clb", scratchFile("missing") / "car.clb"}) {
    const Finished r =
        run({"--simulate", "--lang", "1", "--trace", QString::fromStdString(trace.string()), "read",
             "--out", QString::fromStdString(out.string())});
    EXPECT_EQ(r.exitCode, 9) << r.err;
    EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
    EXPECT_EQ(fileText(trace).find(" TX "), std::string::npos) << fileText(trace);
  }
}

// A reader that goes away after two lines: the stream is stopped before the
// program ends, with status 9.
TEST_F(CommandLine, LiveStopsTheStreamWhenItsReaderGoesAway) {
  const fs::path trace = scratchFile("head.trace");
  QProcess process;
  prepare(process);
  // bash runs the binary as $0 with the remaining arguments as $@. head exits after two lines, so
  // the program's next write fails. PIPESTATUS[0] returns the program's status rather than head's.
  process.start("bash", {"-c", "\"$0\" \"$@\" | head -2; exit ${PIPESTATUS[0]}", ECUTOOL_CLI_BINARY,
                         "--simulate", "--trace", QString::fromStdString(trace.string()), "live"});
  const Finished r = ui_test::waitFinished(process, 90'000);
  EXPECT_EQ(r.exitCode, 9) << r.err;
  EXPECT_EQ(linesOf(r.out).size(), 2u) << r.out;
  EXPECT_NE(r.err.find("standard output: Broken pipe"), std::string::npos) << r.err;
  const std::vector<std::string> traced = linesOf(fileText(trace));
  // Looks for the last frame sent, which must be the AA 37 00 that stops the stream.
  const auto stop = std::find_if(traced.rbegin(), traced.rend(), [](const std::string& l) {
    return l.find(" TX ") != std::string::npos;
  });
  ASSERT_NE(stop, traced.rend());
  EXPECT_TRUE(stop->ends_with(" TX AA 37 00")) << fileText(trace);
}

// Ctrl-C in the middle of a write of both blocks: the write and its check
// complete, then the command ends with the shell's status for Ctrl-C.
TEST_F(CommandLine, AnInterruptDuringTheWriteWaitsForBothBlocks) {
  const fs::path file = scratchFile("car.clb");
  ASSERT_EQ(run({"--simulate", "read", "--out", QString::fromStdString(file.string())}).exitCode,
            0);
  const fs::path trace = scratchFile("write.trace");
  QProcess process;
  prepare(process);
  process.start(ECUTOOL_CLI_BINARY,
                {"--simulate", "--lang", "1", "--trace", QString::fromStdString(trace.string()),
                 "write", QString::fromStdString(file.string())});
  ASSERT_TRUE(process.waitForStarted(10'000));
  // Waits until the trace shows the first block's write being sent, so that the interrupt lands
  // mid-write.
  ASSERT_TRUE(ui_test::runEventsUntil(
      [&] { return fileText(trace).find(" TX 46 42 02") != std::string::npos; }, 120'000))
      << fileText(trace);
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  const Finished r = ui_test::waitFinished(process, 60'000);
  // 130 is 128 + 2, the status a shell gives for SIGINT.
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_NE(r.err.find("Finishing the write of both blocks"), std::string::npos) << r.err;
  const std::string traced = fileText(trace);
  const auto table = traced.find(" TX 46 58 02");
  ASSERT_NE(table, std::string::npos) << traced;
  // Both blocks read back after the write.
  EXPECT_NE(traced.find(" TX AA 58 02", table), std::string::npos) << traced;
  EXPECT_EQ(run({"--simulate", "diff", "ecu", QString::fromStdString(file.string())}).exitCode, 0);
}

// SIGTERM during an update, after the program was erased: the update runs to
// its end, a second signal only says it still waits, and the status is the
// shell's for SIGTERM.
TEST_F(CommandLine, SignalsDuringAnUpdateWaitForItsEnd) {
  const fs::path image = fs::path(ECUTOOL_DATA_DIR) / "TIP4" / "SIMULATOR-TEST-IMAGE-4cyl.vk3m";
  QProcess process;
  prepare(process);
  process.start(ECUTOOL_CLI_BINARY,
                {"--simulate", "--simulated-behaviour", "without-program", "--lang", "1", "update",
                 QString::fromStdString(image.string())});
  ASSERT_TRUE(process.waitForStarted(10'000));
  std::string said;
  // readAllStandardError empties the buffer, so the text is gathered into `said` to keep every
  // line seen.
  auto progressed = [&] {
    said += process.readAllStandardError().toStdString();
    return said.find("/54\n") != std::string::npos;
  };
  ASSERT_TRUE(ui_test::runEventsUntil(progressed, 120'000)) << said;
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  ASSERT_TRUE(ui_test::runEventsUntil(
      [&] {
        progressed();
        return said.find("Finishing the update") != std::string::npos;
      },
      10'000))
      << said;
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  // The rest of the update takes about a minute on an idle machine.
  const Finished r = ui_test::waitFinished(process, 300'000);
  said += r.err;
  // 143 is 128 + 15, for the first signal, SIGTERM, not the later SIGINT.
  EXPECT_EQ(r.exitCode, 143) << said;
  EXPECT_NE(said.find("Finishing the update — do not disconnect."), std::string::npos) << said;
  EXPECT_NE(said.find("Still finishing the update"), std::string::npos) << said;
  // The program went in whole and was read back.
  const std::vector<std::string> lines = linesOf(said);
  EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.ends_with("/54"); }),
            50)
      << said;
}

// Another program holding the port: the message says so and names it, and
// says nothing of access rights.
TEST_F(CommandLine, APortAnotherProgramHoldsIsSaidToBeInUseByIt) {
  // A fresh pseudo-terminal. Its slave side, opened by the QSerialPort below, is the port that
  // probe finds in use.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string device = ::ptsname(master);
  {
    QSerialPort holder(QString::fromStdString(device));
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    const Finished r = run({"--port", QString::fromStdString(device), "--timeout", "2", "probe"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The message names the device and the holding process, which is this test's own pid.
    EXPECT_NE(
        r.err.find(device + ": in use by another program (process " + std::to_string(::getpid())),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("dialout"), std::string::npos) << r.err;
  }
  ::close(master);
}

}  // namespace

namespace {

// Road maps of a car whose truth is 1.30 / 0.60 ms, the gas map recorded with
// `gain` / 0.30 ms: in each 50-mbar band from `from` to `to` a short overrun
// cut, the jump into the band and the trim's settling (28 lines the fit
// leaves out), then 20 steady points.
void writeRoadMaps(const fs::path& dir, double from, double to, double gain = 1.20) {
  // For each 50-mbar band centred at from + 25, from + 75 and so on below `to`, there are 3 zero
  // lines and 45 lines at MAP = centre − 4, −2, 0, 2 or 4. 250 to 950 gives 14 bands of 48 lines.
  fs::create_directories(dir);
  std::ofstream px(dir / "petx.txt", std::ios::binary), py(dir / "pety.txt", std::ios::binary);
  std::ofstream gx(dir / "gasx.txt", std::ios::binary), gy(dir / "gasy.txt", std::ios::binary);
  auto line = [&](double map, double petrol, double gas) {
    px << map << "\r\n";
    py << petrol << "\r\n";
    gx << map << "\r\n";
    gy << gas << "\r\n";
  };
  for (double centre = from + 25; centre < to; centre += 50) {
    for (int i = 0; i < 3; ++i) line(0, 0, 0);
    for (int i = 0; i < 45; ++i) {
      const double map = centre + 2 * (i % 5 - 2);
      const double petrol = 0.4 + 0.0075 * map;
      // Take MAP 275 with gain 1.20: petrol is 0.4 + 0.0075 × 275 = 2.4625, and gas is 0.30 +
      // 1.8625 × 1.30 / 1.20 ≈ 2.318.
      line(map, petrol, 0.30 + (petrol - 0.60) * 1.30 / gain);
    }
  }
}

}  // namespace

// Recorded with 1.20, and with 1.00, where from 600 mbar up the car's trim is
// beyond 20 %: those bands are left out of the fit, marked and counted.
TEST_F(CommandLine, RoadFitPrintsGainOffsetStepsAndOneLinePerBand) {
  struct Case {
    const char* gain;
    const char* steps;
    std::size_t beyondTrim;
  };
  // With gain 1.0, the band at 625 has petrol 5.0875 and gas 0.30 + 4.4875 × 1.30 = 6.134, which
  // is 20.6 % more. At 575 it is 19.8 %, so the seven bands from 600 to 950 are left out.
  const Case cases[] = {{"1.2", "steps 10 -6", 0}, {"1.0", "steps 30 -6", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    const fs::path maps = scratchFile("maps");
    writeRoadMaps(maps, 250, 950, std::stod(c.gain));
    const Finished r =
        run({"--lang", "1", "road-fit", "--maps", QString::fromStdString(maps.string()), "--gain",
             c.gain, "--offset", "0.3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = linesOf(r.out);
    // Gain, offset and steps, then one line per band.
    ASSERT_EQ(lines.size(), 3u + 14u) << r.out;
    EXPECT_EQ(lines[0], "gain 1.300");
    EXPECT_EQ(lines[1], "offset 0.600");
    EXPECT_EQ(lines[2], c.steps);
    EXPECT_TRUE(lines[3].starts_with("250-300 mbar petrol 20 gas 20 before ")) << lines[3];
    // With 1.2 the fit returns the truth, 1.300 and 0.600, so no band is left with an error
    // afterwards.
    EXPECT_TRUE(lines[3].ends_with(" after 0.0")) << lines[3];
    EXPECT_TRUE(lines.back().starts_with("900-950 mbar petrol 20 gas 20 ")) << lines.back();
    const std::string leftOut = "after - left out, trim beyond 20 %";
    for (std::size_t i = 3; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].ends_with(leftOut), i >= lines.size() - c.beyondTrim) << lines[i];
    const std::string said = "Bands left out of the fit: " + std::to_string(c.beyondTrim) +
                             ". On gas the car's own fuel trim was beyond 20 % there";
    EXPECT_EQ(r.err.find(said) != std::string::npos, c.beyondTrim > 0) << r.err;
    if (c.beyondTrim > 0) {
      EXPECT_EQ(lines[3 + 7], "600-650 mbar petrol 20 gas 20 before 20.6 " + leftOut);
    }
  }
}

TEST_F(CommandLine, RoadFitSaysWhatIsMissingOrWhichFileIsDamaged) {
  const fs::path maps = scratchFile("maps");
  // Two bands, 250–350, are too few; status 10 and a request for more from 350 mbar.
  writeRoadMaps(maps, 250, 350);
  const QStringList args = {
      "--lang", "1",   "road-fit", "--maps", QString::fromStdString(maps.string()),
      "--gain", "1.2", "--offset", "0.3"};
  Finished r = run(args);
  EXPECT_EQ(r.exitCode, 10) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("more between 350 - 950 mbar."), std::string::npos) << r.err;

  std::ofstream(maps / "gasy.txt", std::ios::app | std::ios::binary) << "3.5\r\n";
  r = run(args);
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("A map file is damaged, no fit was made: gasy.txt, line 97, its x and y "
                       "files differ in length."),
            std::string::npos)
      << r.err;
}

TEST_F(CommandLine, RoadFitTakesTheRecordedValuesFromTheEcu) {
  const fs::path maps = scratchFile("maps");
  writeRoadMaps(maps, 250, 950);
  // Without --gain and --offset, they are read from bank 2 of the simulated estate car. The output
  // still has 3 + 14 lines.
  const Finished r = run({"--simulate", "--car", "estate", "--lang", "1", "road-fit", "--maps",
                          QString::fromStdString(maps.string()), "--bank", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 17u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("gain ")) << lines[0];
}
