#pragma once

#include "app/shell.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/transfers.h"
#include "live/live_state.h"
#include "live/live_view.h"
#include "pages/section_decoders.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "tools/test_modes.h"

namespace pages {

struct InjectionTimesPageDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  SharedState& shared;
  const LinkState& linkState;
  LiveState& live;
  SettingsState& settings;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  ecu_link::Link& link;
  tools::StreamStop& streamStop;
  platform::Dialogs& dialogs;
  const LanguageState& lang;
};

// The injection times page Frame4: the petrol time of every injector, and
// single banks switched to gas and back in the ECU's test mode.
class InjectionTimesPage : public live::LiveView {
 public:
  explicit InjectionTimesPage(InjectionTimesPageDeps deps);

  // While the page is open its bank buttons show each bank's fuel.
  void showReading(const live::LiveReading& r) override;
  // Its exit button works only while every bank runs on petrol.
  void leaveAllowed(bool allowed);
  // No frames come to tell the banks' fuel: the fitter may leave.
  void linkLost();

 private:
  void open();
  void switchBank(int bank);
  void leave();

  InjectionTimesPageDeps d_;
  OpeningGuard opening_;
};

}  // namespace pages
