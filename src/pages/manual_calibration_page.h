#pragma once

#include <array>

#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "calibration/manual_deviation.h"
#include "calibration/manual_window.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "live/calibration_cycle.h"
#include "live/manual_sends.h"
#include "pages/calibration_screen.h"
#include "platform/core/event_loop.h"

namespace pages {

struct ManualCalibrationDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  SharedState& shared;
  LinkState& linkState;
  const ConfigState& config;
  const LanguageState& lang;
  CalibrationState& state;
  CalibrationValues& values;
  const ControllerValues& controller;
  ecu_link::Link& link;
  live::CalibrationCycle& cycle;
  live::ManualSends& sends;
  CalibrationScreen& screen;
};

// The manual calibration on the calibration screen ("MANUEL AYAR"): the
// gain and offset sliders of both banks, sent to the ECU as they move, and
// the deviation of the petrol time on gas from the reference taken on petrol.
class ManualCalibrationPage {
 public:
  explicit ManualCalibrationPage(ManualCalibrationDeps deps);
  ManualCalibrationPage(const ManualCalibrationPage&) = delete;
  ManualCalibrationPage& operator=(const ManualCalibrationPage&) = delete;

  // Task 26, per frame of the stream.
  bool frame();
  // The last pending value frame went out: slider moves made meanwhile are taken now.
  void allSent();
  // The screen is being left.
  void leaving();

 private:
  void open();
  void showLayout(bool twoBanks);
  void sendAll();
  void gainMoved(int bank);
  void offsetMoved(int bank);
  void idleTimeTyped(int bank);
  void showGain1();
  void showDeviation(const calibration::ManualDeviation& d);
  void setSlider(form::HScrollBar& slider, int position);

  ManualCalibrationDeps d_;
  OpeningGuard opening_;
  calibration::ManualWindow window_;
  calibration::PetrolReference reference_;
  bool slidersBusy_ = false;  // SlidersBusy
  // Moves that came while value frames were pending: [bank - 1].
  std::array<bool, 2> gainDeferred_{};
  std::array<bool, 2> offsetDeferred_{};
  bool ManualEntered = false;
  double GainAtEntry = 0;
  double IdleGasTimeAtEntry = 0;
  double LastGain2 = 0;
  double LastOffset2 = 0;
  // The bank-2 pivot's gas-side time: gain moves keep it.
  double IdleGasTime2 = 0;
};

}  // namespace pages
