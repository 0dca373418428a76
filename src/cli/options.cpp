/*
 * Turns the command-line words into an Options value or an error text, and supplies the usage
 * text. Arguments is a cursor over the words that keeps the latest error text; parseOptions takes
 * one word at a time, lets each option that carries a value consume the following word, and
 * returns as soon as an error is set. Options tied to a command are matched only once that
 * command's word has been seen, so before it they fall to the unknown-option branch. After the
 * loop the rules between options and the operand counts are checked.
 */
#include "cli/options.h"

#include <charconv>

#include "common/file_numbers.h"
#include "ecusim/cars.h"

namespace cli {

namespace {

// Accepts the text only when the whole of it is a decimal int of at least `least`: "12x" stops
// early and is refused, "0" with least 1 is refused, and an empty text, a leading "+" or space, or
// an overflowing value all make from_chars report an error.
std::optional<int> wholeNumber(const std::string& text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least)
    return std::nullopt;
  return value;
}

// Walks the arguments; each option that takes a value takes the next one.
class Arguments {
 public:
  // Holds a reference to the words, so the vector must outlive this object; here it is
  // parseOptions' own parameter.
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool more() const { return next_ < args_.size(); }
  // Callers check more() first; the index is not bounds-checked.
  const std::string& take() { return args_[next_++]; }
  // Consumes the next word whatever it is, so "--port --simulate" makes the port "--simulate";
  // only a missing word is an error.
  std::optional<std::string> valueOf(const std::string& option) {
    if (!more()) {
      error = option + " needs a value";
      return std::nullopt;
    }
    return take();
  }
  // The value word is consumed even when it is refused; the error reads, for example, "--timeout
  // needs a whole number from 1".
  std::optional<int> numberOf(const std::string& option, int least) {
    const auto text = valueOf(option);
    if (!text) return std::nullopt;
    const auto value = wholeNumber(*text, least);
    if (!value) error = option + " needs a whole number from " + std::to_string(least);
    return value;
  }
  std::optional<double> decimalOf(const std::string& option) {
    const auto text = valueOf(option);
    if (!text) return std::nullopt;
    // Whether the text is a number is left wholly to file_numbers::number; an empty result sets
    // the error.
    const auto value = file_numbers::number(*text);
    if (!value) error = option + " needs a number with a point";
    return value;
  }
  // Empty while all is well; each failing step overwrites it, and parseOptions returns it after
  // the word that set it.
  std::string error;

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// Exact, case-sensitive names; anything else yields nullopt and parseOptions reports it as an
// unknown command.
std::optional<Command> commandNamed(const std::string& name) {
  if (name == "probe") return Command::Probe;
  if (name == "live") return Command::Live;
  if (name == "read") return Command::Read;
  if (name == "write") return Command::Write;
  if (name == "faults") return Command::Faults;
  if (name == "detect") return Command::Detect;
  if (name == "update") return Command::Update;
  if (name == "diff") return Command::Diff;
  if (name == "restore-points") return Command::RestorePoints;
  if (name == "road-fit") return Command::RoadFit;
  if (name == "report") return Command::Report;
  return std::nullopt;
}

}  // namespace

// Returns the first problem found, so later words are never looked at once one fails.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
  Options o;
  Arguments a(args);
  std::optional<Command> command;
  std::vector<std::string> operands;
  while (a.more()) {
    // Copied rather than bound by reference, since the following take() calls move on past it.
    const std::string arg = a.take();
    if (arg == "--port") {
      if (auto v = a.valueOf(arg)) o.port = *v;
    } else if (arg == "--simulate") {
      o.simulate = true;
    } else if (arg == "--force") {
      o.force = true;
    } else if (arg == "--simulated-behaviour") {
      if (auto v = a.valueOf(arg)) o.simulatedBehaviour = *v;
    } else if (arg == "--lang") {
      // A refused number leaves language empty but also sets the error, so the loop returns before
      // it matters.
      o.language = a.numberOf(arg, 0);
    } else if (arg == "--trace") {
      if (auto v = a.valueOf(arg)) o.trace = *v;
    } else if (arg == "--timeout") {
      if (auto v = a.numberOf(arg, 1)) o.timeoutSeconds = *v;
    } else if (arg == "--frames" && command == Command::Live) {
      if (auto v = a.numberOf(arg, 1)) o.frames = *v;
    } else if (arg == "--format" && command == Command::Live) {
      if (auto v = a.valueOf(arg)) {
        if (*v == "dta")
          o.format = LiveFormat::Dta;
        else if (*v == "csv")
          o.format = LiveFormat::Csv;
        else
          a.error = "--format is dta or csv";
      }
    } else if (arg == "--out" && (command == Command::Read || command == Command::Report)) {
      if (auto v = a.valueOf(arg)) o.out = *v;
    } else if (arg == "--vehicle" && command == Command::Report) {
      if (auto v = a.valueOf(arg)) o.vehicle = *v;
    } else if (arg == "--from" && command == Command::Report) {
      if (auto v = a.valueOf(arg)) o.from = *v;
    } else if (arg == "--maps" && command == Command::Report) {
      // --maps is matched twice; this branch fills maps for report, the later one fills mapsDir
      // for road-fit.
      if (auto v = a.valueOf(arg)) o.maps = *v;
    } else if (arg == "--clear" && command == Command::Faults) {
      o.clearFaults = true;
    } else if (arg == "--car") {
      if (auto v = a.valueOf(arg)) {
        o.car = *v;
        // The car name is checked here against the simulated cars, while the simulated behaviour
        // name is checked only when Session::start looks it up.
        if (!ecusim::carNamed(o.car)) a.error = "--car is one of " + ecusim::carNames();
      }
    } else if (arg == "--maps" && command == Command::RoadFit) {
      if (auto v = a.valueOf(arg)) o.mapsDir = *v;
    } else if (arg == "--bank" && command == Command::RoadFit) {
      if (auto v = a.numberOf(arg, 1)) {
        o.bank = *v;
        // numberOf already refused values below 1, so this leaves exactly 1 and 2.
        if (o.bank > 2) a.error = "--bank is 1 or 2";
      }
    } else if (arg == "--gain" && command == Command::RoadFit) {
      // A refused value stores nullopt, but the error set alongside it ends parsing at once.
      o.gain = a.decimalOf(arg);
    } else if (arg == "--offset" && command == Command::RoadFit) {
      o.offset = a.decimalOf(arg);
    } else if (arg == "--clb" && command == Command::RoadFit) {
      if (auto v = a.valueOf(arg)) o.clb = *v;
    } else if (arg.starts_with("-")) {
      a.error = "unknown option " + arg;
    } else if (!command) {
      command = commandNamed(arg);
      if (!command) a.error = "unknown command " + arg;
    } else {
      operands.push_back(arg);
    }
    if (!a.error.empty()) return a.error;
  }
  if (!command) return std::string("no command given");
  // These rules run after the loop, so the order in which the options were given does not change
  // the outcome.
  if (!o.port.empty() && o.simulate) return std::string("--port and --simulate exclude each other");
  if (!o.simulatedBehaviour.empty() && !o.simulate)
    return std::string("--simulated-behaviour needs --simulate");
  if (!o.car.empty() && !o.simulate) return std::string("--car needs --simulate");
  // Exactly one of the two being set is refused; both or neither passes.
  if (o.gain.has_value() != o.offset.has_value())
    return std::string("--gain and --offset go together");
  if (o.gain && !o.clb.empty()) return std::string("--gain/--offset and --clb exclude each other");
  o.command = *command;
  // diff returns here with its two operands as sources, skipping the file-operand check below.
  if (o.command == Command::Diff) {
    if (operands.size() != 2) return std::string("diff needs two sources");
    o.sources = operands;
    return o;
  }
  if (o.command == Command::Report && o.out.empty())
    return std::string("report needs --out FILE.pdf");
  const bool takesFile = o.command == Command::Write || o.command == Command::Update;
  // write and update take one operand, every other command none.
  const std::size_t wanted = takesFile ? 1 : 0;
  if (operands.size() != wanted) {
    if (o.command == Command::Write) return std::string("write needs one calibration file");
    if (o.command == Command::Update) return std::string("update needs one program file");
    // Reached only with extra operands, since a missing operand needs wanted 1 and is caught
    // above, so front() names the first unexpected word.
    return "unexpected argument " + operands.front();
  }
  if (wanted) o.file = operands.front();
  return o;
}

// The list of simulated cars comes from the same source that --car is checked against.
std::string usageText() {
  return "Usage: ecutool-cli [--port DEVICE | --simulate] [--lang N] [--trace FILE] "
         "[--timeout S] [--force] COMMAND [ARGS]\n"
         "       ecutool-cli --version\n"
         "Commands:\n"
         "  probe                           find the ECU on COM1..COM18\n"
         "  live [--frames N] [--format dta|csv]\n"
         "                                  print live data, one line per frame\n"
         "  read [--out FILE]               read the ECU's setting as a calibration file\n"
         "  write FILE                      write a calibration file to the ECU and verify it\n"
         "  faults [--clear]                list the stored faults, and delete them\n"
         "  detect                          detect the injection type, order and cylinders\n"
         "  update FILE                     load a program file into the ECU and verify it\n"
         "  diff A B                        what differs between A and B: a calibration file,\n"
         "                                  a restore point's name, or ecu (read afresh)\n"
         "  restore-points                  list the restore points, newest first\n"
         "  road-fit [--maps DIR] [--bank 1|2] [--gain M --offset Q | --clb FILE]\n"
         "                                  gain and offset from the road maps, recorded\n"
         "                                  with M and Q, a file's or the ECU's values\n"
         "  report --out FILE.pdf [--vehicle TEXT] [--from ecu|FILE.clb] [--maps DIR]\n"
         "                                  write a job report: settings, calibration, road\n"
         "                                  maps, faults and the last write\n"
         "With --simulate, --car NAME picks the simulated car: " +
         ecusim::carNames() +
         ".\n"
         "A question the window would ask the fitter (a program file from another\n"
         "folder than the ECU's) ends the command with status 5 before anything is\n"
         "sent; --force answers it yes.\n"
         "Exit status: 0 done, 1 usage, 2 no ECU found, 3 link or transfer failed,\n"
         "4 verification failed (update: the ECU did not confirm its new program),\n"
         "5 bad input file or a question not answered, 6 ECU not ready in time,\n"
         "7 the sources differ, 8 no restore point or scratch copy could be kept\n"
         "(nothing written), 9 the output could not be written, 10 not enough\n"
         "evidence in the road maps for a fit.\n";
}

}  // namespace cli
