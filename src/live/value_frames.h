#pragma once

#include "calibration/value_frame.h"
#include "form/form1.h"
#include "link/link.h"

namespace live {

// The gain and offset frames of the calibration stream. Each is encoded when
// started and sent 10 ms later, after the frame's processing, by its own
// one-shot timer (Timer17 gain, Timer16 offset), which owns it.
class ValueFrames {
 public:
  ValueFrames(form::Form1& form, ecu_link::Link& link);
  ValueFrames(const ValueFrames&) = delete;
  ValueFrames& operator=(const ValueFrames&) = delete;

  void startGain(double gain);
  void startOffset(double offsetMs);

 private:
  form::Form1& f_;
  ecu_link::Link& link_;
  calibration::ValueFrame gain_{};
  calibration::ValueFrame offset_{};
};

}  // namespace live
