#pragma once

#include <functional>

#include "common/app_state.h"
#include "common/event.h"
#include "common/shared_state.h"
#include "form/form1.h"
#include "form/prompt.h"
#include "lang/language_state.h"
#include "link/discovery.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/watchdog.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/serial_port.h"
#include "platform/core/timer.h"

namespace app {

struct ShellDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  platform::Dialogs& dialogs;
  form::Forms& forms;
  form::Prompt& prompt;
  SharedState& shared;
  AppState& state;
  LinkState& linkState;
  const LanguageState& lang;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
  ecu_link::PortDiscovery& discovery;
};

// The application shell: start-up, the main menu and its page buttons, the
// petrol check, the prompt window's buttons, the about window and exit.
class Shell {
 public:
  explicit Shell(ShellDeps deps);

  // The main window's load event. `loadLanguage` reads the language list,
  // the saved choice and the texts (it runs at its place in the sequence).
  void load(const std::function<void()>& loadLanguage);

  // The petrol check that page buttons run before they read the ECU; false
  // when the fitter gave up on it with GERİ, or went back after the ECU sent
  // no good frame for kSilenceMs (the stream is stopped then, and nothing may
  // be read or written), or when another page's check is already running.
  bool benzkontrol();
  // A petrol check runs; its own silence bound watches its stream.
  bool checkingPetrol() const { return petrolCheckRunning_; }
  // A good frame arrived: the check's silence bound starts afresh.
  void frameArrived();
  static constexpr int kSilenceMs = 5000;
  // The live cycle's petrol check tasks: waiting for the engine to run on
  // petrol, and done (Timer18 then ends benzkontrol's wait).
  void petrolCheckWaiting();
  void petrolCheckDone();
  // The ECU answered without a program: say so once and offer only what
  // such an ECU allows (the language page and ECU reset).
  void noProgramNotice();
  // The ECU was found again with a program: every menu group works again.
  void programMenu();

  // Runs at exit while the port is open, before the stream is stopped.
  std::function<void()> beforeExit;
  // The way out closes whatever files are open (a recording) before the
  // program ends, so nothing written is lost.
  std::function<void()> closeFiles;
  // The tools menu group is about to open: its buttons take their captions.
  Event<> toolsMenuOpening;

 private:
  void menuGroupClick(int group);
  void colourMenu(form::CommandButton& selected);
  void showPageButtons(int group);
  void exitClick();
  void abandonPetrolCheck();
  enum class Check { Done, GaveUp, Silent };
  Check runPetrolCheck();
  bool askTryAgain();
  void stopStream();
  // The menu of an ECU without a program: only its tools group, with the
  // language page and ECU reset.
  void noProgramMenu();

  ShellDeps d_;
  bool petrolCheckRunning_ = false;
  bool petrolCheckAbandoned_ = false;
  bool silent_ = false;
  // The bound of a petrol check that hears nothing from the ECU.
  platform::Timer silence_;
};

}  // namespace app
