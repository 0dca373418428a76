#include "live/value_frames.h"

namespace live {

// Sent inside a running calibration stream: a frame that does not go out
// means the port or adapter is gone, and the watchdog reports the link lost.
ValueFrames::ValueFrames(form::Form1& form, ecu_link::Link& link) : f_(form), link_(link) {
  f_.Timer17.setOneShotHandler([this] { (void)link_.sendThenGap(gain_); });
  f_.Timer16.setOneShotHandler([this] { (void)link_.sendThenGap(offset_); });
}

void ValueFrames::startGain(double gain) {
  gain_ = calibration::gainFrame(calibration::ValueCode::Gain, gain);
  f_.Timer17.setEnabled(true);
}

void ValueFrames::startOffset(double offsetMs) {
  offset_ = calibration::offsetFrame(calibration::ValueCode::Offset, offsetMs);
  f_.Timer16.setEnabled(true);
}

}  // namespace live
