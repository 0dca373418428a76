#include "cli/session.h"

#include <QTimer>
#include <cerrno>
#include <cstring>

#include "ecusim/cars.h"
#include "lang/language_files.h"
#include "lang/messages.h"
#include "simulate/behaviour.h"

namespace cli {

Session::Session(const Options& options, platform::FileLocations files,
                 std::filesystem::path shippedFiles, std::ostream& err)
    : options_(options),
      files_(std::move(files)),
      shippedFiles_(std::move(shippedFiles)),
      err_(err),
      dialogs_(err) {}

Session::~Session() = default;

ExitStatus Session::start(std::string& error) {
  error = platform::prepareFileLocations(files_, shippedFiles_, {lang::kStatusFile});
  if (!error.empty()) return ExitStatus::LinkFailed;

  // A named port or the simulated ECU is the only port there is, so that
  // discovery touches no other device.
  if (options_.simulate) {
    const auto behaviour = simulate::behaviourNamed(
        options_.simulatedBehaviour.empty() ? "normal" : options_.simulatedBehaviour);
    if (!behaviour) {
      error = "no simulated behaviour " + options_.simulatedBehaviour;
      return ExitStatus::Usage;
    }
    if (!simulated_.start(behaviour->start, error)) return ExitStatus::LinkFailed;
    if (behaviour->apply) behaviour->apply(*simulated_.ecu());
    if (const auto car = ecusim::carNamed(options_.car); car && simulated_.ecu()->engine)
      ecusim::applyCar(simulated_.ecu()->engine->settings, *car);
    map_ = {simulated_.devicePath()};
  } else if (!options_.port.empty()) {
    map_ = {options_.port};
  } else {
    map_ = platform::qt::defaultPortMap();
  }
  port_ = std::make_unique<platform::qt::QtSerialPort>(loop_, map_);
  platform::SerialPort* port = port_.get();
  if (!options_.trace.empty()) {
    if (!trace_.open(options_.trace, loop_, *port_)) {
      error = "cannot write the trace " + options_.trace;
      return ExitStatus::Usage;
    }
    port = &trace_.port();
  }
  tool_ = std::make_unique<Tool>(PlatformServices{loop_, *port, dialogs_, files_});
  tool_->load();
  // A signal ends the command as the window's exit does (the stream
  // stopped, the port closed), with the shell's status for it, but never in
  // the middle of a write of both blocks or an update past its erase.
  signalExit_ = std::make_unique<SignalExit>(
      *tool_, [this](int entry) { say(entry); },
      [this] {
        loop_.setExitStatus(*endedBySignal());
        tool_->forms.form1.Command5.click();
      });
  signals_ = std::make_unique<platform::qt::TerminationSignals>([this](int signal) {
    if (signal_ == 0) signal_ = signal;
    if (onInterrupt) {
      signalTaken_ = true;
      onInterrupt();
      return;
    }
    signalExit_->signalled();
  });
  return selectLanguage(error) ? ExitStatus::Done : ExitStatus::Usage;
}

// The language is chosen the way the window does it, through the stored
// choice; the fitter's own choice is put back at once.
bool Session::selectLanguage(std::string& error) {
  if (!options_.language) return true;
  LanguageState& lang = tool_->lang;
  const int wanted = *options_.language;
  if (wanted >= static_cast<int>(lang.LanguageNames.size())) {
    error = "--lang " + std::to_string(wanted) + ": there are " +
            std::to_string(lang.LanguageNames.size()) + " languages";
    return false;
  }
  const int saved = lang.LanguageIndex;
  if (wanted == saved) return true;
  tool_->language.storeSelection(wanted);
  tool_->language.loadAtStartup();
  tool_->language.storeSelection(saved);
  return true;
}

bool Session::discover() {
  constexpr int kPasses = 3;
  // Discovery runs when a command asks for it, not on the window's timer.
  for (int pass = 0; pass < kPasses; ++pass)
    if (tool_->discovery.searchNow()) return true;
  return false;
}

bool Session::waitFor(const std::function<bool()>& done, int seconds) {
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&timedOut] { timedOut = true; });
  timer.start(seconds * 1000);
  loop_.waitWhile([&] { return !done() && !timedOut; });
  return done();
}

bool Session::timedOutDuring(const std::function<void()>& action) {
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [this, &timedOut] {
    timedOut = true;
    tool_->forms.form2.Command3.click();
  });
  timer.start(options_.timeoutSeconds * 1000);
  action();
  return timedOut;
}

std::optional<int> Session::endedBySignal() const {
  if (signal_ == 0 || signalTaken_) return std::nullopt;
  return 128 + signal_;
}

std::string Session::text(int messageEntry) const {
  return terminalText(tool_->lang.message(messageEntry),
                      tool_->forms.form1.Command1.font().charset);
}

void Session::say(int messageEntry, const std::string& detail) {
  err_ << text(messageEntry) << (detail.empty() ? "" : " ") << detail << '\n' << std::flush;
}

std::string Session::lastFailure() {
  return errno != 0 ? std::strerror(errno) : "not written";
}

bool Session::flushed(std::ostream& out) {
  if (out.good()) out.flush();
  if (!out.good() && outputFailure_.empty()) outputFailure_ = lastFailure();
  return out.good();
}

ExitStatus Session::finish(ExitStatus status, std::ostream& out) {
  bool written = true;
  if (!flushed(out)) {
    say(msg::kOutputFailed, "standard output: " + outputFailure_);
    written = false;
  }
  if (!options_.trace.empty() && !trace_.finish()) {
    // The trace failed at some line of the run; the reason is gone by now.
    say(msg::kOutputNotWritten, options_.trace);
    written = false;
  }
  // A failed command keeps its own status; the output's failure is said.
  const bool succeeded = status == ExitStatus::Done || status == ExitStatus::Differ;
  return written || !succeeded ? status : ExitStatus::OutputNotWritten;
}

}  // namespace cli
