#pragma once

#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "common/shared_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "live/calibration_decode.h"
#include "live/calibration_view.h"
#include "live/live_cycle.h"
#include "live/live_state.h"
#include "live/value_frames.h"
#include "platform/core/event_loop.h"

namespace live {

struct AutoCalibrationDeps {
  platform::EventLoop& loop;
  ecu_link::Link& link;
  LiveCycle& liveCycle;  // the keep-alive
  ValueFrames& valueFrames;
  SharedState& shared;
  LiveState& live;  // the frame count of the keep-alive
  CalibrationState& state;
  CalibrationValues& values;
  const ControllerValues& controller;
};

// The automatic calibration: per half (without and with load) a petrol phase
// of 100 frames that learns the petrol-time model, then a preparation that
// puts the first cylinders on gas, and three gas passes of 40 consecutive
// in-band frames while the offset (unloaded) or the gain (loaded) is
// corrected. A pass counts only frames whose test flags show its banks on
// gas. The buttons of the screen call the public routines; the
// calibration cycle runs the tasks with each frame.
class AutoCalibration {
 public:
  explicit AutoCalibration(AutoCalibrationDeps deps);
  AutoCalibration(const AutoCalibration&) = delete;
  AutoCalibration& operator=(const AutoCalibration&) = delete;

  void setView(CalibrationView& view) { view_ = &view; }

  // The opening's reset of the phases, before the stream starts.
  void open();
  // "BAŞLA" (and the restart after a lost link): the phase in NextTaskCode.
  void phaseStart();
  // "DURDUR".
  void stop();
  // Chooses the half the next "BAŞLA" runs, and restarts the stream.
  void selectHalf(Half half);
  // The leaving sequence has stopped the stream: a stopped gas half may start again.
  void leavingEnded();

  // The tasks, with the frame just decoded; false when the frame's
  // processing ends here.
  bool petrolTask(Half half, const CalibrationReading& reading);
  bool prepare(Half half, const CalibrationReading& reading);
  bool passTask(Half half, const CalibrationReading& reading);
  bool switchTask(Half half);

  // The link was lost (or the engine stopped) in a gas half: the half's gas
  // part starts again from its preparation after the restart sequence.
  void abandonHalf(Half half);
  // The link was lost in a petrol phase: its count starts again.
  void restartPetrolCount();

 private:
  bool leavingSequenceRuns() const;
  bool reject(int entry, Half half, bool petrol);
  void leaveGasHalf(Half half, PhaseLook look);
  bool gasRefused(Half half);
  void resetHalf(Half half);
  void nextPass(Half half);
  void endUnloadedHalf();
  void endLoadedHalf();
  void loadedModelFailed();

  AutoCalibrationDeps d_;
  CalibrationView noView_;
  CalibrationView* view_ = &noView_;
  calibration::PassAverages passAverages_;
  // Gain and offset as the preparation found them.
  calibration::GainOffset beforeGas_;
};

// Asks the ECU for the calibration stream.
void startCalibrationStream(ecu_link::Link& link);

// The half a gas task belongs to: 144, 103, 104 unloaded, 145, 105, 106
// loaded; nothing for any other task.
std::optional<Half> gasHalfOf(float taskCode);

}  // namespace live
