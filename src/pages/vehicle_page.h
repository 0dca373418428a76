#pragma once

#include "calibration/calibration_values.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "pages/section_decoders.h"
#include "pages/settings_entry.h"
#include "platform/core/event_loop.h"

namespace pages {

struct VehiclePageDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  SharedState& shared;
  SettingsState& settings;
  ConfigState& config;
  const CalibrationValues& values;
  const LanguageState& lang;
  SectionDecoders& decoders;
  SettingsEntry& entry;
};

// The vehicle page Frame32: what the ECU and the car are, and the injector,
// nozzle, pressure sensor, minimum gas time, injection delay, double pulse
// and V-engine settings.
class VehiclePage {
 public:
  explicit VehiclePage(VehiclePageDeps deps);

  // Opens the page (the page button and the wizard).
  void artipi();
  // Fills the vehicle boxes from the block without changing it.
  void tipi();

 private:
  void chooseNozzle();
  void chooseP1Sensor();
  void chooseInjectorType();
  void stepMinGasTime(int button);
  // An editor may act: not while code itself sets the lists.
  bool editing() const { return d_.settings.SuppressComboEvents == 0; }

  VehiclePageDeps d_;
  OpeningGuard opening_;
};

}  // namespace pages
