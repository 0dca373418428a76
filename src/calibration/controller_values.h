#pragma once

#include <cstdint>

#include "calibration/calibration_values.h"
#include "calibration/data_table.h"
#include "form/form1.h"
#include "platform/core/event_loop.h"

// The tuning of averaging and automatic correction; set on the controller
// values page, never stored.
struct ControllerValues {
  std::uint8_t CorrectionInterval = 30;  // frames between two corrections
  double DataCount = 20;                 // samples averaged, 1 to 100
  double Kp = 0.7;
  std::uint8_t ErrorThreshold = 4;  // percent, half-width of the error band
  double SpeedConstant = 10000;
};

namespace calibration {

// Frames between two corrections for a correction speed of 10 to 100 %.
std::uint8_t correctionInterval(int correctionSpeed);
// A typed sample count as the 100-slot ring can hold it: whole, 1 to 100.
double dataCountOf(double typed);

// The controller values page Frame25 and its opening button.
class ControllerPage {
 public:
  ControllerPage(form::Form1& form, platform::EventLoop& loop, ControllerValues& values);
  ControllerPage(const ControllerPage&) = delete;
  ControllerPage& operator=(const ControllerPage&) = delete;

 private:
  form::Form1& f_;
  platform::EventLoop& loop_;
  ControllerValues& v_;
};

// Takes a table just read from the ECU into the calibration values and shows
// them on the calibration screen.
void showTable(const data_table::Table& table, CalibrationValues& values, form::Form1& form);

}  // namespace calibration
