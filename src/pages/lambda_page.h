#pragma once

#include <array>

#include "app/shell.h"
#include "calibration/calibration_values.h"
#include "common/app_state.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/lambda_state.h"
#include "config/oem_calibration.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/transfers.h"
#include "live/live_state.h"
#include "pages/section_decoders.h"
#include "pages/settings_entry.h"
#include "platform/core/event_loop.h"

namespace pages {

struct LambdaPageDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  SharedState& shared;
  AppState& app;
  SettingsState& settings;
  ConfigState& config;
  CalibrationValues& values;
  LambdaState& lambda;
  LiveState& live;
  const LanguageState& lang;
  ecu_link::Link& link;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  SettingsEntry& entry;
};

// The lambda page Frame3 and Frame14: sensor connection, the OEM MAP
// sensor's two-point calibration, the RPM signal option and RPM scaling,
// with the live stream running for the current readings.
class LambdaPage {
 public:
  explicit LambdaPage(LambdaPageDeps deps);

  // Opens the page (the page button and the wizard).
  void lamba();
  // Both blocks were read from or written to the ECU: the RPM scaling the
  // ECU applies is now the one in the block.
  void ecuBlocksKnown();

 private:
  void startStream();
  void showConnection();
  void enableOemInputs(bool on);
  void chooseConnection(int option);
  void chooseRpmSignal(int option);
  void scaleRpm(int button);
  void refreshRpmScale();
  void calibrate();
  void startCalibration();
  void takeIdleReading();
  void takeStopReading();
  // Checks the typed pressures and marks a box that fails.
  bool pressuresPass();
  config::OemPressureCheck markPressures();
  // Ends a failed calibration: status in red, neutral words, back to step 0.
  void calibrationFailed(int message);
  // The ways out of the page, locked while "OEM" waits for a calibration.
  void allowLeaving(bool allowed);
  // The wizard's two buttons and "ÇIKIŞ".
  std::array<form::CommandButton*, 3> waysOut();
  void status(int message, int palette);

  LambdaPageDeps d_;
  OpeningGuard opening_;
};

}  // namespace pages
