#pragma once

#include "app/shell.h"
#include "common/shared_state.h"
#include "pages/section_decoders.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/transfers.h"
#include "pages/live_graphs.h"
#include "live/live_state.h"
#include "live/recording.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"

namespace live {

struct DiagnosticPageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Forms& forms;
  SharedState& shared;
  LinkState& linkState;
  LiveState& state;
  SettingsState& settings;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  config::SectionDecoders& decoders;
  ecu_link::Link& link;
  LiveGraphs& graphs;
  Recording& recording;
};

// The data page Frame12: live values, graphs, recording and the fuel switch.
class DiagnosticPage {
 public:
  explicit DiagnosticPage(DiagnosticPageDeps deps);

 private:
  void open();
  void startRecording();
  void switchFuel();
  void leave();
  void startStream();

  DiagnosticPageDeps d_;
};

}  // namespace live
