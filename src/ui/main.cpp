/*
 * Parses the command line into ui::ApplicationOptions, starts ui::Application with them and runs
 * the Qt event loop. Options that only print something are answered before any window exists: the
 * parser handles help and version itself, and --list-ports prints the port map and returns. Every
 * other run needs the full GUI application.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <string>

#include "ecusim/cars.h"
#include "platform/core/file_locations.h"
#include "ui/application.h"

namespace {

// Every argument is scanned, not just the first, so "--simulate --list-ports" still gets the
// application that needs no display. Any one of the listed spellings is enough.
bool asksOnlyForInformation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
        arg == "--version" || arg == "--list-ports")
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --help, --version and --list-ports work without a display.
  std::unique_ptr<QCoreApplication> qapp;
  // Qt allows one application object per process. The choice must come before parser.process,
  // which needs that object to print help or version and exit.
  if (asksOnlyForInformation(argc, argv))
    qapp = std::make_unique<QCoreApplication>(argc, argv);
  else
    qapp = std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setApplicationName("ecutool");
  QCoreApplication::setApplicationVersion(ECUTOOL_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Service tool for a sequential LPG/CNG gas-injection ECU on a 9600-baud serial line.\n"
      "Ports COM1..COM18 are this machine's serial devices, USB adapters (/dev/ttyUSB*,\n"
      "/dev/ttyACM*) first, then the others (/dev/ttyS*), unless ECUTOOL_PORTS lists the\n"
      "devices, comma-separated. --list-ports shows the mapping.");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption simulate(
      "simulate",
      QString("Run a simulated ECU behind a pseudo-terminal on COM%1.").arg(ui::kSimulatedEcuPort));
  parser.addOption(simulate);
  const QCommandLineOption withoutProgram(
      "without-program",
      "With --simulate: the simulated ECU starts without a program, as after a failed update.");
  parser.addOption(withoutProgram);
  const QCommandLineOption drive(
      "drive",
      "With --simulate: the simulated car drives a repeating road cycle instead of "
      "idling, for the road calibration.");
  parser.addOption(drive);
  const QCommandLineOption car("car",
                               QString("With --simulate: the simulated car, one of %1.")
                                   .arg(QString::fromStdString(ecusim::carNames())),
                               "NAME");
  parser.addOption(car);
  const QCommandLineOption listPorts("list-ports",
                                     "Show which device each port number COM1..COM18 opens.");
  parser.addOption(listPorts);
  const QCommandLineOption port("port", "Use DEVICE as the only port, COM1.", "DEVICE");
  parser.addOption(port);
  const QCommandLineOption trace(
      "trace", "Write every byte sent and received, with its time, to FILE.", "FILE");
  parser.addOption(trace);
  parser.process(*qapp);
  // This is checked before the other options, so --list-ports ignores --port and always prints the
  // default map.
  if (parser.isSet(listPorts)) {
    std::fputs(platform::describePortMap(platform::qt::defaultPortMap()).c_str(), stdout);
    return 0;
  }

  ui::ApplicationOptions options;
  options.simulate = parser.isSet(simulate);
  options.simulatedEcuWithoutProgram = parser.isSet(withoutProgram);
  options.simulatedCarDrives = parser.isSet(drive);
  if (parser.isSet(car)) {
    options.simulatedCar = ecusim::carNamed(parser.value(car).toStdString());
    // carNamed gives an empty result for a name that carNames does not list. The tool then exits
    // with status 1 and prints the valid names.
    if (!options.simulatedCar) {
      std::fprintf(stderr, "ecutool: --car is one of %s\n", ecusim::carNames().c_str());
      return 1;
    }
  }
  // With --port, the map is built from that one device name. Otherwise the default map is used.
  options.portMap = parser.isSet(port) ? platform::qt::PortMap{parser.value(port).toStdString()}
                                       : platform::qt::defaultPortMap();
  options.trace = parser.value(trace).toStdString();
  options.files = platform::defaultFileLocations();
  // The shipped files are found from the executable's directory and the installed path built into
  // the program. The same location is then copied into the file locations, so both options point
  // to one directory.
  options.shippedFiles = platform::shippedFilesOf(
      QCoreApplication::applicationDirPath().toStdString(), ECUTOOL_INSTALLED_SHIPPED_FILES);
  options.files.shippedFilesDir = options.shippedFiles;

  ui::Application app(std::move(options));
  std::string error;
  // Only the GUI path gets this far, so a QApplication exists for the message box. The error is
  // written both to stderr and to a dialog.
  if (!app.start(error)) {
    std::fprintf(stderr, "ecutool: %s\n", error.c_str());
    QMessageBox::critical(nullptr, "ecutool", QString::fromStdString(error));
    return 1;
  }
  return QApplication::exec();
}
