#pragma once

#include <vector>

#include "common/shared_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/watchdog.h"
#include "live/live_state.h"
#include "platform/core/event_loop.h"
#include "platform/core/timer.h"
#include "tools/service_state.h"

namespace tools {

struct StreamStopDeps {
  platform::EventLoop& loop;
  SharedState& shared;
  LinkState& linkState;
  ecu_link::Link& link;
  ecu_link::Watchdog& watchdog;
};

// Stops a running live stream before a page sends commands of its own: the
// live cycle stops it after its next frame; when no frame comes within the
// wait (link down), the stop is sent directly.
class StreamStop {
 public:
  static constexpr int kWaitMs = 1000;

  explicit StreamStop(StreamStopDeps deps);
  void stop();
  // A page's exit: `leaving` starts a sequence of tasks that ends in the
  // stop (the injection times' end of the test mode, the data page's switch
  // back to petrol), served one per frame, and this returns only when it has
  // run, so that no other page can take the task slot meanwhile. When no
  // frame comes within the wait, or no stream runs, `direct` is sent
  // straight, then the stop if a stream was running; false when one of
  // those did not go out.
  bool leave(float leaving, const std::vector<frames::Frame>& direct = {});

 private:
  StreamStopDeps d_;
  platform::Timer wait_;
  bool waitOver_ = false;
};

// Takes the ECU out of the flow test or the injection times' test mode if
// one runs, so that the car is never left in it when the tool ends.
void endTestModes(ecu_link::Link& link, ServiceState& service, const LiveState& live);

}  // namespace tools
