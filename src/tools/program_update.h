#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/app_state.h"
#include "common/event.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/discovery.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/progress_view.h"
#include "link/transfer_outcome.h"
#include "link/transfers.h"
#include "link/watchdog.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "platform/core/serial_port.h"
#include "platform/core/timer.h"
#include "tools/program_file.h"

namespace tools {

struct ProgramUpdateDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Forms& forms;
  ecu_link::ProgressView& progress;
  SharedState& shared;
  AppState& app;
  LinkState& linkState;
  const ConfigState& config;
  SettingsState& settings;
  const LanguageState& lang;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
  ecu_link::PortDiscovery& discovery;
  ecu_link::Transfers& transfers;
};

// ECU reset: loads a program file into the ECU. The file is read and checked
// whole first; then the opening, the paced blocks, the read-back into the
// scratch file, the comparison with the bytes sent and, when they agree, the
// commit. An ECU without a program gets the same, and is searched for again
// afterwards so that the tool finds it running its new program.
class ProgramUpdate {
 public:
  // How the ECU answered a live-data request just before the update.
  enum class Probe { Program, NoProgram, Silent };
  // How an update ended; the prompt or a message has told the fitter already.
  // clang-format off
  enum class [[nodiscard]] Outcome {
    Verified,         // sent, read back equal and committed
    NoEcu,            // no ECU on any port
    NoAnswer,         // the ECU found before answered nothing now
    Declined,         // the fitter said no, or gave up the petrol check
    NotOffered,       // no update for this ECU's version or cylinders
    BadFile,          // the program file cannot be used; nothing was sent
    LinkFailed,       // a read, the port or the read-back failed
    ReadBackDiffers,  // the ECU holds other bytes than those sent
    NotKept,          // no restore point could be kept; nothing was sent
    ScratchUnusable,  // the copy to compare could not be kept; nothing was sent
    NotConfirmed,     // committed, but the ECU was not found running a program
  };
  // clang-format on

  static constexpr int kProbeMs = 300;
  // A read-back that brings no byte for this long has stopped.
  static constexpr int kStallMs = 5000;
  // After the commit the ECU must answer a stream request with a frame
  // within this many probes.
  static constexpr int kConfirmProbes = 10;

  explicit ProgramUpdate(ProgramUpdateDeps deps);
  ProgramUpdate(const ProgramUpdate&) = delete;
  ProgramUpdate& operator=(const ProgramUpdate&) = delete;

  // The click of the ECU reset button.
  void run();
  // The receive handler has the whole read-back: compare it.
  void readBackComplete();
  // From the opening command (A3 A3 A3) to the end of the update the ECU's
  // program is being replaced: stopping then leaves it without one, so
  // whatever would end the tool waits while this holds.
  bool replacingProgram() const { return replacing_; }

  // The petrol check before the ECU is read; false when the fitter gave up.
  std::function<bool()> petrolCheck;
  // An ECU that had no program was found again running its new one.
  std::function<void()> foundWithProgram;
  // Every update ends with this (a click while one runs is ignored).
  Event<Outcome> finished;

 private:
  void update();
  Outcome attempt();
  bool findEcu();
  Probe probe();
  bool confirm();
  void warn(const std::string& text);
  void failure(int messageEntry);
  void failureAfterErase(int messageEntry);
  std::optional<std::filesystem::path> chooseFile(const std::optional<std::string>& folder,
                                                  const std::string& title);
  bool loadFile(const std::filesystem::path& file);
  bool keepSentCopy();
  bool sendPhase();
  Outcome readBackPhase();
  Outcome confirmRunning(bool withoutProgram);
  void showTimeLeft(int messageEntry, int percent, double secondsLeft);
  void removeScratchFiles();

  ProgramUpdateDeps d_;
  OpeningGuard opening_;
  platform::Timer stallWatch_;
  // Moves the time left on during the read-back.
  platform::Timer readBackClock_;
  std::vector<std::uint8_t> sent_;
  bool readBackDone_ = false;
  bool stalled_ = false;
  bool replacing_ = false;
  int lastCount_ = 0;
};

// The program folder for the ECU on the line as far as the tool knows it:
// its blocks as last read in this run, else the newest restore point kept
// before an update; nothing when neither tells.
std::optional<std::string> knownProgramFolder(const ecu_link::Transfers& transfers);

// What is wrong with a program file that cannot be used, with its line and name.
std::string programFileProblem(const LanguageState& lang, const ProgramFile& program,
                               const std::filesystem::path& file);

}  // namespace tools
