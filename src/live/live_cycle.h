#pragma once

#include <functional>
#include <span>

#include "common/app_state.h"
#include "common/shared_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/frames.h"
#include "link/link.h"
#include "link/link_state.h"
#include "pages/live_display.h"
#include "link/live_frame.h"
#include "pages/live_graphs.h"
#include "live/live_state.h"
#include "live/recording.h"
#include "platform/core/event_loop.h"

namespace live {

struct LiveCycleDeps {
  platform::EventLoop& loop;
  ecu_link::Link& link;
  form::Forms& forms;
  SharedState& shared;
  LinkState& linkState;
  LiveState& state;
  const LiveFrame& frame;
  const LanguageState& lang;
  LiveDisplay& display;
  LiveGraphs& graphs;
  Recording& recording;
};

// A task that sends one command in a send gap and ends the cycle there.
struct SendTask {
  float code;
  frames::Frame command;
  float next;
};

// What the tool does after each good live frame (CommMode 3): show the
// values, carry out the pending task code (which is how pages talk to the ECU
// while the stream runs), draw the graphs and keep the stream alive.
class LiveCycle {
 public:
  explicit LiveCycle(LiveCycleDeps deps);

  // The live branch of the cycle; the receive handler runs it per good frame.
  void calcul();

  // Clears the fault list window's list when task 115 deletes the faults;
  // the fault list page binds it.
  std::function<void()> clearFaultList;

 private:
  // Returns false when a task ends the cycle before the graphs.
  bool runTasks();
  bool fuelSwitchTasks();
  // Runs the task of `tasks` that TaskCode names; false when one ran.
  bool sendTasks(std::span<const SendTask> tasks);
  void keepAliveTick();
  bool statusBit(int n) const { return d_.state.StatusBits[n] == 1; }

  LiveCycleDeps d_;
};

}  // namespace live
