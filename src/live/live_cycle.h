#pragma once

#include "app/app_state.h"
#include "common/shared_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "live/live_frame.h"
#include "live/live_state.h"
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
};

// What the tool does after each good live frame (CommMode 3): keep the stream
// alive and carry out the pending task code, which is how pages talk to the
// ECU while the stream runs.
class LiveCycle {
 public:
  explicit LiveCycle(LiveCycleDeps deps);

  // The live branch of the cycle; the receive handler runs it per good frame.
  void calcul();

 private:
  // Returns false when a task ends the cycle before the graphs.
  bool runTasks();
  void keepAliveTick();
  bool statusBit(int n) const { return (d_.frame.word(44) >> n) & 1; }

  LiveCycleDeps d_;
};

}  // namespace live
