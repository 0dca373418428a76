#pragma once

#include <string>
#include <vector>

#include "app/shell.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "form/form5.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/transfers.h"
#include "live/live_state.h"
#include "live/live_view.h"
#include "pages/section_decoders.h"
#include "platform/core/event_loop.h"
#include "tools/service_state.h"

namespace pages {

struct FaultPageDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  form::Form5& window;
  SharedState& shared;
  const LinkState& linkState;
  LiveState& live;
  ServiceState& service;
  SettingsState& settings;
  const ConfigState& config;
  const LanguageState& lang;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  ecu_link::Link& link;
};

// The fault list window Form5: the stored faults read from the ECU, and
// their deletion through the live cycle.
class FaultPage : public live::LiveView {
 public:
  explicit FaultPage(FaultPageDeps deps);

  // The live cycle deletes the faults now: the list empties and waits for
  // the ECU to show that none is left.
  void clearFaultList();
  // Each live reading: its fault flag says whether a deletion took.
  void showReading(const live::LiveReading& r) override;

 private:
  void open();
  void list();
  void requestClear();
  void sayWhenEmpty();

  FaultPageDeps d_;
  // The faults listed when the deletion went out, and the frames since.
  std::vector<std::string> listedBeforeClear_;
  int framesSinceClear_ = 0;
  OpeningGuard opening_;
};

}  // namespace pages
