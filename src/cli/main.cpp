/*
 * Entry point of the command-line tool. It answers help and version first, then parses options,
 * creates the Qt application, starts a session and runs the chosen command. The dialogs receive
 * the command's file and the force flag before the command runs. Afterwards a signal's status
 * takes precedence over a refused question, which in turn takes precedence over the command's own
 * status.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <variant>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/session.h"
#include "lang/messages.h"
#include "platform/core/file_locations.h"
#include "platform/qt/termination_signals.h"

namespace {

cli::ExitStatus run(cli::Session& session, const cli::Options& options) {
  switch (options.command) {
    case cli::Command::Probe:
      return cli::probe(session, std::cout);
    case cli::Command::Live:
      return cli::live(session, options, std::cout);
    case cli::Command::Read:
      return cli::readSetting(session, options, std::cout);
    case cli::Command::Write:
      return cli::writeSetting(session, options, std::cout);
    case cli::Command::Faults:
      return cli::faults(session, options, std::cout);
    case cli::Command::Detect:
      return cli::detect(session, options, std::cout);
    case cli::Command::Update:
      return cli::update(session, options, std::cout, std::cerr);
    case cli::Command::Diff:
      return cli::diff(session, options, std::cout);
    case cli::Command::RestorePoints:
      return cli::restorePoints(session, std::cout);
    case cli::Command::RoadFit:
      return cli::roadFit(session, options, std::cout);
    case cli::Command::Report:
      return cli::report(session, options);
  }
  // Reached only for a command value outside the listed cases.
  return cli::ExitStatus::Usage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // -h or -v anywhere on the line wins over every other argument, even an invalid one, and exits
  // with 0. The first of them met decides.
  for (const std::string& arg : args)
    if (arg == "-h" || arg == "--help") {
      std::cout << cli::usageText();
      return 0;
    } else if (arg == "-v" || arg == "--version") {
      std::cout << "ecutool-cli " ECUTOOL_VERSION "\n";
      return 0;
    }
  const auto parsed = cli::parseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    // A parse error prints the reason and the usage text and exits with Usage (1).
    std::cerr << "ecutool-cli: " << *error << "\n" << cli::usageText();
    return cli::code(cli::ExitStatus::Usage);
  }
  const cli::Options& options = std::get<cli::Options>(parsed);
  // The report's text is drawn with Qt's fonts, which need the GUI platform;
  // the offscreen one needs no display.
  std::unique_ptr<QCoreApplication> app;
  if (options.command == cli::Command::Report) {
    // The variable is set before the application is constructed, so that the offscreen platform is
    // the one chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName("ecutool-cli");
  QCoreApplication::setApplicationVersion(ECUTOOL_VERSION);
  // A reader that went away (`live | head`) makes writes fail, which the
  // commands see and end on, stopping the stream first.
  platform::qt::ignoreBrokenPipes();

  platform::FileLocations files = platform::defaultFileLocations();
  // Shipped files are located relative to the executable's directory; the same path goes into the
  // file locations and the session.
  const std::filesystem::path shipped = platform::shippedFilesOf(
      QCoreApplication::applicationDirPath().toStdString(), ECUTOOL_INSTALLED_SHIPPED_FILES);
  files.shippedFilesDir = shipped;
  cli::Session session(options, files, shipped, std::cerr);
  std::string error;
  // A session that cannot start exits with its own status and error text, before any command runs.
  if (const cli::ExitStatus started = session.start(error); started != cli::ExitStatus::Done) {
    std::cerr << "ecutool-cli: " << error << "\n";
    return cli::code(started);
  }
  // Read writes to --out, so its file dialogs answer with that; every other command answers with
  // --file.
  session.dialogs().setFile(options.command == cli::Command::Read ? options.out : options.file);
  session.dialogs().setForce(options.force);
  const cli::ExitStatus status = session.finish(run(session, options), std::cout);
  // A terminating signal decides the exit code ahead of everything else.
  if (const auto signalled = session.endedBySignal()) return *signalled;
  // Nobody answered a question the command met: it ended where the window
  // would have waited for the fitter.
  if (session.dialogs().refusedQuestion()) {
    session.say(msg::kQuestionNotAnswered);
    // A refused question exits as BadFile (5), whatever status the command itself returned.
    return cli::code(cli::ExitStatus::BadFile);
  }
  return cli::code(status);
}
