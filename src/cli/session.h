#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_dialogs.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "platform/core/port_map.h"
#include "platform/core/traced_serial_port.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/termination_signals.h"
#include "root/signal_exit.h"
#include "root/tool.h"
#include "simulate/simulated_ecu.h"

namespace cli {

// The tool on Qt Core without windows: the platform, the simulated ECU when
// asked, the trace when asked, and the tool loaded in the chosen language.
class Session {
 public:
  Session(const Options& options, platform::FileLocations files, std::filesystem::path shippedFiles,
          std::ostream& err);
  ~Session();

  // Done, or how the command ends because the tool cannot start (`error`
  // says why).
  ExitStatus start(std::string& error);

  Tool& tool() { return *tool_; }
  CliDialogs& dialogs() { return dialogs_; }
  const platform::PortMap& portMap() const { return map_; }

  // Port discovery, a few passes as the window repeats its search, so that
  // a probe answered late on a busy machine is not taken for no ECU; true
  // when an ECU answered.
  bool discover();
  // Lets events run until done() holds; false when `seconds` passed first.
  bool waitFor(const std::function<bool()>& done, int seconds);
  // Runs `action` (a page's opening, the petrol check); when the ECU is not
  // ready in time the petrol check is given up as GERİ does. True when time
  // ran out.
  bool timedOutDuring(const std::function<void()>& action);
  // A message of the language's table in UTF-8.
  std::string text(int messageEntry) const;
  // A message of the language's table on standard error, with a detail
  // (a file name) after it.
  void say(int messageEntry, const std::string& detail = {});
  // The reason of the system call that failed last.
  static std::string lastFailure();

  // While set, a termination signal calls this instead of ending the
  // command (live ends its recording and stops the stream itself).
  std::function<void()> onInterrupt;
  // The exit status of a command a signal ended (130 SIGINT, 143 SIGTERM,
  // 129 SIGHUP), unless the command took the signal itself.
  std::optional<int> endedBySignal() const;

  // Flushes standard output (`out`); false once it could not be written
  // (the first reason is kept for finish()).
  bool flushed(std::ostream& out);
  // Flushes standard output and the trace and checks them: the command's
  // status, or OutputNotWritten when either could not be written.
  ExitStatus finish(ExitStatus status, std::ostream& out);

 private:
  bool selectLanguage(std::string& error);

  Options options_;
  platform::FileLocations files_;
  std::filesystem::path shippedFiles_;
  std::ostream& err_;
  platform::qt::QtEventLoop loop_;
  CliDialogs dialogs_;
  platform::PortMap map_;
  simulate::SimulatedEcu simulated_;
  std::unique_ptr<platform::qt::QtSerialPort> port_;
  platform::PortTrace trace_;
  std::unique_ptr<Tool> tool_;
  std::unique_ptr<SignalExit> signalExit_;
  std::unique_ptr<platform::qt::TerminationSignals> signals_;
  int signal_ = 0;
  bool signalTaken_ = false;
  std::string outputFailure_;
};

}  // namespace cli
