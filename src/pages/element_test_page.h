#pragma once

#include "app/shell.h"
#include "common/opening_guard.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/transfers.h"
#include "live/live_state.h"
#include "pages/section_decoders.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "tools/service_state.h"
#include "tools/test_modes.h"

namespace pages {

struct ElementTestPageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  form::Form1& form;
  LiveState& live;
  ServiceState& service;
  SettingsState& settings;
  const ConfigState& config;
  const LanguageState& lang;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  ecu_link::Link& link;
  tools::StreamStop& streamStop;
};

// The element test page Frame5, which the injector flow test borrows: single
// actuators driven on command, and the ECU's flow-test mode.
class ElementTestPage {
 public:
  explicit ElementTestPage(ElementTestPageDeps deps);

 private:
  void open();
  void openFlowTest();
  void test();
  void tick();
  void leave();
  void showFrame(int captionEntry);
  int selectedOption() const;
  void notice();
  void endTest();
  // Says that a test command did not reach the ECU.
  void notSent();
  // The switch and valve options and the injectors of the cylinder mask.
  void restoreOptions();
  void showFlowStatus();

  ElementTestPageDeps d_;
  OpeningGuard opening_;
  // The flow test's command went out, and whole seconds since.
  bool flowSent_ = false;
  int flowSeconds_ = 0;
};

}  // namespace pages
