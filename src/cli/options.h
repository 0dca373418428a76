#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cli {

enum class Command { Probe, Live, Read, Write, Faults, Detect, Update, Diff, RestorePoints };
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
  // read: the file to write instead of standard output.
  std::string out;
  // faults: delete the stored faults after listing them.
  bool clearFaults = false;
  // write, update: the calibration or program file to send.
  std::string file;
  // Tests only: how the simulated ECU misbehaves (see simulate/behaviour.h).
  std::string simulatedBehaviour;
  // diff: the two sources compared (a file, a restore point's name or "ecu").
  std::vector<std::string> sources;
};

// The options, or what is wrong with the arguments (without the program name).
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);

// How to call the program.
std::string usageText();

}  // namespace cli
