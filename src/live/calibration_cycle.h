#pragma once

#include <functional>

#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "common/shared_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/watchdog.h"
#include "live/auto_calibration.h"
#include "live/calibration_decode.h"
#include "live/calibration_view.h"
#include "live/live_cycle.h"
#include "live/live_state.h"
#include "live/value_frames.h"
#include "platform/core/event_loop.h"

namespace live {

struct CalibrationCycleDeps {
  platform::EventLoop& loop;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
  LiveCycle& liveCycle;  // the keep-alive
  ValueFrames& valueFrames;
  AutoCalibration& automatic;
  const LiveFrame& frame;
  SharedState& shared;
  LinkState& linkState;
  LiveState& live;
  CalibrationState& state;
  CalibrationValues& values;
  const ControllerValues& controller;
};

// What the tool does after each good frame of the calibration stream
// (CommMode 5): decode and show it, average the gas frames and compare them
// with the petrol-time model, correct gain or offset, and serve the task
// code, one command per frame. Paints nothing: it tells its view.
class CalibrationCycle {
 public:
  explicit CalibrationCycle(CalibrationCycleDeps deps);
  CalibrationCycle(const CalibrationCycle&) = delete;
  CalibrationCycle& operator=(const CalibrationCycle&) = delete;

  void setView(CalibrationView& view) { view_ = &view; }

  // The calibration branch of the cycle; the receive handler runs it per good frame.
  void calcul();
  // The watchdog found no frame for 2 s.
  void linkLost();
  // Leaving the screen: everything stops and the leaving sequence puts the
  // cylinders back on petrol and stops the stream.
  void leave();
  // The frame last decoded with the engine running.
  const CalibrationReading& reading() const { return reading_; }

  // Tasks of the manual and road calibrations, at their places in the order:
  // while running (26, 126), and the manual value frames, which go before the
  // leaving and restart sequences. Each returns false when the frame's
  // processing ends.
  std::function<bool()> runningTasks;
  std::function<bool()> manualSendTasks;

 private:
  // The offset frame that follows a gain frame.
  void sendPendingOffset();
  void average();
  void correct();
  bool serveTasks(bool petrolFrame);
  void runSteps(std::span<const SendTask> steps);
  void stopStream();
  void switchAll();

  CalibrationCycleDeps d_;
  CalibrationView noView_;
  CalibrationView* view_ = &noView_;
  CalibrationReading reading_;
};

}  // namespace live
