#pragma once

#include <string>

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
#include "live/recording.h"
#include "pages/live_graphs.h"
#include "pages/section_decoders.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "tools/test_modes.h"

namespace pages {

struct DataPageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Form1& form;
  SharedState& shared;
  LinkState& linkState;
  LiveState& state;
  SettingsState& settings;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  ecu_link::Link& link;
  LiveGraphs& graphs;
  live::Recording& recording;
  const LanguageState& lang;
  tools::StreamStop& streamStop;
};

// The data page Frame12: live values, graphs, recording and the fuel switch.
class DataPage : public live::LiveView {
 public:
  explicit DataPage(DataPageDeps deps);

  // The live cycle sent a step of the fuel switch: the button works again.
  void fuelSwitchSent();
  // The recording's file could not be written: the recording has ended.
  void recordingFailed();
  // The fuel can be switched only while the ECU answers: the button greys
  // with the values and works again with the next good frame.
  void linkLost();
  void linkBack();
  // Each reading: the recording mark follows the recording's clock.
  void showReading(const live::LiveReading& r) override;

 private:
  void open();
  void startRecording();
  void switchFuel();
  void leave();
  void startStream();
  void stopRecording();
  // The REC mark and its stop button, shown while a recording runs.
  void showRecording(bool running);
  void showRecordingMark();

  DataPageDeps d_;
  OpeningGuard opening_;
  std::string recordingName_;
  // Status bit 2 of the last frame: the engine runs on petrol, so leaving
  // needs no switch back.
  bool statusOnPetrol_ = false;
  // The fuel the last frame named: the fuel button switches to the other.
  bool fuelOnPetrol_ = false;
};

}  // namespace pages
