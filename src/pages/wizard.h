#pragma once

#include <functional>

#include "app/shell.h"
#include "calibration/calibration_values.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/transfers.h"
#include "pages/lambda_page.h"
#include "pages/settings_entry.h"
#include "pages/settings_pages.h"
#include "pages/vehicle_page.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"

namespace pages {

struct WizardDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  form::Form1& form;
  SharedState& shared;
  SettingsState& settings;
  const CalibrationValues& values;
  const LanguageState& lang;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SettingsEntry& entry;
  VehiclePage& vehicle;
  LambdaPage& lambda;
  SettingsPages& pages;
};

// The step-by-step programming ("ADIM ADIM PROGRAMLAMA", Command6): leads
// through detection, vehicle, the write with the lambda page and the
// switch-over page, then to the calibration file page or straight to the
// automatic calibration; İLERİ and GERİ are Command68(0) and (1).
class Wizard {
 public:
  explicit Wizard(WizardDeps deps);

  // SAVE on the file page wrote the file and the ECU: at the finish the
  // automatic calibration follows.
  void saved();

  // The finish found changes: they are saved on the file page first.
  std::function<void()> filePageOpened;
  // The finish goes on to the automatic calibration.
  std::function<void()> automaticCalibration;

 private:
  void start();
  void move(bool forward);
  void act();
  // Shows the wizard buttons (GERİ only past the first step) and "ÇIKIŞ".
  void showButtons();
  void writeStep();
  void finish();
  void handOverToCalibration();

  WizardDeps d_;
  OpeningGuard opening_;
  // A setting was changed on a step since the start; the vehicle page clears
  // SettingsChanged each time it opens, so the wizard keeps its own record.
  bool changed_ = false;
};

}  // namespace pages
