#pragma once

#include <cstdint>
#include <vector>

#include "calibration/calibration_values.h"
#include "config/config_state.h"
#include "config/injection_detection.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/watchdog.h"
#include "platform/core/event_loop.h"
#include "platform/core/serial_port.h"

namespace pages {

struct DetectionFrameDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  form::Form1& form;
  SettingsState& settings;
  ConfigState& config;
  CalibrationValues& values;
  LinkState& linkState;
  const LanguageState& lang;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
};

// The injection type detection frame Frame6: asks the ECU which petrol
// injectors fired together, shows the type, the order and the cylinder
// count, and keeps the detection values for the data table. Owns Timer8.
class DetectionFrame {
 public:
  explicit DetectionFrame(DetectionFrameDeps deps);

 private:
  void start();
  void status(int message);
  void finish();
  std::vector<std::uint8_t> readReply();
  void apply(const config::Detection& d);
  // The buttons that could leave the frame are locked while the ECU watches.
  void lock(bool measuring);

  DetectionFrameDeps d_;
  // Enabled state of the locked buttons before the measurement.
  std::vector<bool> wasEnabled_;
};

}  // namespace pages
