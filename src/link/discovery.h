#pragma once

#include <string>

#include "common/app_state.h"
#include "common/shared_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/serial_port.h"

namespace ecu_link {

struct DiscoveryDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  platform::Dialogs& dialogs;
  form::Form1& form;
  LinkStatusReport& status;
  SharedState& shared;
  AppState& app;
  LinkState& state;
  const LanguageState& lang;
  Link& link;
};

// Finds the ECU: tries COM1 to COM18 in turn with a live-data request and
// keeps the first port on which a live frame comes back within 300 ms. The
// search repeats until an ECU answers. It alone starts and stops its pass
// timer Timer19 and its reply timer Timer6.
class PortDiscovery {
 public:
  explicit PortDiscovery(DiscoveryDeps deps);

  // A search is due or running.
  bool searching() const;
  // Searches, a pass at a time, until an ECU answers, letting events run.
  void searchUntilFound();
  // One pass now, and no further pass after it; true when an ECU answered.
  bool searchNow();
  // No further pass; the next search starts as the first did.
  void stopSearching();

 private:
  // One pass over all ports; runs inside a Timer19 event.
  void searchPass();
  // Probes port n; returns true when the pass ends there.
  bool kombul(int n);
  // Asks the open port for a live frame and waits up to 300 ms for one.
  void sor();
  // A port the system refused to open, or another program holds, may be the
  // ECU's: say once why it could not be opened, or the fitter would only
  // ever see "no ECU".
  void reportRefusedPort();

  DiscoveryDeps d_;
  std::string firstRefusal_;
  bool refusalReported_ = false;
};

}  // namespace ecu_link
