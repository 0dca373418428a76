#pragma once

#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "calibration/data_table.h"
#include "form/form1.h"
#include "platform/core/event_loop.h"

namespace pages {

// The controller values page Frame25 and its opening button.
class ControllerValuesPage {
 public:
  ControllerValuesPage(form::Form1& form, platform::EventLoop& loop, ControllerValues& values);
  ControllerValuesPage(const ControllerValuesPage&) = delete;
  ControllerValuesPage& operator=(const ControllerValuesPage&) = delete;

 private:
  form::Form1& f_;
  platform::EventLoop& loop_;
  ControllerValues& v_;
};

// Takes a table just read from the ECU into the calibration values and shows
// them on the calibration screen.
void showTable(const data_table::Table& table, CalibrationValues& values, form::Form1& form);

}  // namespace pages
