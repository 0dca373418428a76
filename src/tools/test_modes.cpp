/*
 * Stops the live stream before a page sends its own commands, and ends test modes. leave puts a
 * task code in the shared slot for the live cycle, then runs the event loop until live mode ends
 * or the one-shot timer expires. Only on expiry, or when no stream runs, does it send frames
 * itself and mark the stream stopped.
 */
#include "tools/test_modes.h"

#include "common/task_codes.h"
#include "link/frames.h"

namespace tools {

StreamStop::StreamStop(StreamStopDeps deps)
    : d_(deps), wait_(deps.loop, "StreamStopWait", kWaitMs) {
  wait_.setOneShotHandler([this] { waitOver_ = true; });
}

void StreamStop::stop() {
  leave(task::kStopStream);
}

bool StreamStop::leave(float leaving, const std::vector<frames::Frame>& direct) {
  LinkState& s = d_.linkState;
  const auto sendDirect = [&] {
    bool sent = true;
    for (const frames::Frame& frame : direct) sent = d_.link.send(frame) && sent;
    return sent;
  };
  if (s.CommMode != frames::kModeLive) return sendDirect();
  d_.shared.TaskCode = leaving;
  waitOver_ = false;
  wait_.setEnabled(true);
  d_.loop.waitWhile([&] { return s.CommMode == frames::kModeLive && !waitOver_; });
  wait_.setEnabled(false);
  // Live mode ended during the wait, so the live cycle ran the sequence and nothing is sent here.
  if (s.CommMode != frames::kModeLive) return true;
  const bool sent = sendDirect() && d_.link.send(frames::kStopLive);
  s.CommMode = frames::kModeStopped;
  d_.watchdog.stop();
  d_.shared.TaskCode = task::kNone;
  return sent;
}

void endTestModes(ecu_link::Link& link, ServiceState& service, const LiveState& live) {
  if (service.FlowTestActive != 1 && live.InjTimesPageActive != 1) return;
  // A stop that did not go out leaves the ECU in the test: still marked so.
  if (link.send(frames::ecuCommand(0x00))) service.FlowTestActive = 0;
}

}  // namespace tools
