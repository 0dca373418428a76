#pragma once

#include <functional>
#include <span>
#include <vector>

#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/lambda_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/frames.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/live_frame.h"
#include "link/watchdog.h"
#include "live/live_reading.h"
#include "live/live_state.h"
#include "live/live_view.h"
#include "live/recording.h"
#include "platform/core/event_loop.h"

namespace live {

struct LiveCycleDeps {
  platform::EventLoop& loop;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
  form::Form1& form;
  SharedState& shared;
  LinkState& linkState;
  LiveState& state;
  Recording& recording;
  const LiveFrame& frame;
  // What the reading takes besides the frame: the speed signal option, the
  // lambda page's RPM factor and the fuel words.
  const ConfigState& config;
  const LambdaState& lambda;
  const LanguageState& lang;
};

// A task that sends one command in a send gap and ends the cycle there.
struct SendTask {
  float code;
  frames::Frame command;
  float next;
};

// What the tool does after each good live frame (CommMode 3): decode it once
// and hand the reading to the views, carry out the pending task code (which
// is how pages talk to the ECU while the stream runs), let the views finish
// the frame and keep the stream alive. It paints nothing itself: the pages
// are its views, and the pages and the shell bind its events.
class LiveCycle {
 public:
  explicit LiveCycle(LiveCycleDeps deps);

  // The live branch of the cycle; the receive handler runs it per good frame.
  void calcul();
  // Arms the keep-alive (Timer10) at the end of a frame's processing; the
  // calibration stream shares it and its frame count.
  void armKeepAlive();
  // Decodes the frame in store and hands the reading to every view.
  LiveReading showFrame();

  // Views take each reading in the order they were added; a view removed
  // takes none after.
  void addView(LiveView& view);
  void removeView(LiveView& view);

  // Events, in the order a frame raises them.
  // The petrol check waits for the engine to run on petrol.
  std::function<void()> petrolCheckWaiting;
  // The petrol check is over: the stream was stopped.
  std::function<void()> petrolCheckDone;
  // A recorded line did not reach its file: the recording has ended.
  std::function<void()> recordingFailed;
  // Task 115 deletes the faults: the fault list window empties its list.
  std::function<void()> clearFaultList;
  // A step of the data page's fuel switch was sent.
  std::function<void()> fuelSwitchSent;
  // The injection times page may be left only with every bank on petrol.
  std::function<void(bool)> injTimesLeaveAllowed;

 private:
  // Returns false when a task ends the cycle before the graphs.
  bool runTasks(const LiveReading& reading);
  bool fuelSwitchTasks();
  // Runs the task of `tasks` that TaskCode names; false when one ran.
  bool sendTasks(std::span<const SendTask> tasks);
  void keepAliveTick();

  LiveCycleDeps d_;
  std::vector<LiveView*> views_;
};

}  // namespace live
