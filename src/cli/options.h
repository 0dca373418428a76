#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cli {

enum class Command {
  Probe,
  Live,
  Read,
  Write,
  Faults,
  Detect,
  Update,
  Diff,
  RestorePoints,
  RoadFit,
  Report
};
enum class LiveFormat { Dta, Csv };

// What the command line asked for.
struct Options {
  std::string port;  // the only port (COM1) when given
  bool simulate = false;
  std::optional<int> language;
  std::string trace;
  int timeoutSeconds = 60;
  // Answers yes to every question the tool would ask the fitter (a program
  // file from another folder than the ECU's); without it such a question
  // ends the command before anything is sent.
  bool force = false;
  Command command = Command::Probe;
  // live: stop after this many good frames; 0 runs until interrupted.
  int frames = 0;
  LiveFormat format = LiveFormat::Dta;
  // read: the file to write instead of standard output; report: the PDF.
  std::string out;
  // report: the vehicle line, the source ("ecu" or a calibration file) and
  // the folder of the road maps (the system files folder when empty).
  std::string vehicle;
  std::string from = "ecu";
  std::string maps;
  // faults: delete the stored faults after listing them.
  bool clearFaults = false;
  // write, update: the calibration or program file to send.
  std::string file;
  // Tests only: how the simulated ECU misbehaves (see simulate/behaviour.h).
  std::string simulatedBehaviour;
  // diff: the two sources compared (a file, a restore point's name or "ecu").
  std::vector<std::string> sources;
  // With --simulate: the simulated car (see ecusim/cars.h); empty: the plain one.
  std::string car;
  // road-fit: the folder of the map files (empty: where the road page keeps
  // them), the bank, and the gain and offset the gas map was recorded with,
  // given or from a calibration file (neither: read from the ECU).
  std::string mapsDir;
  int bank = 1;
  std::optional<double> gain;
  std::optional<double> offset;
  std::string clb;
};

// The options, or what is wrong with the arguments (without the program name).
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

// How to call the program.
std::string usageText();

}  // namespace cli
