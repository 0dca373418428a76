#pragma once

#include <functional>

#include "common/event.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "platform/core/event_loop.h"

namespace ecu_link {

struct WatchdogDeps {
  platform::EventLoop& loop;
  form::Form1& form;
  LinkStatusReport& status;
  LinkState& state;
  const LanguageState& lang;
  Link& link;
};

// The link watchdog Timer21: 2 s after the last good frame of a stream it
// reports the link lost (with what to check) and asks the ECU again for the
// stream. It is the only owner of Timer21; others tell it of frames and stops.
class Watchdog {
 public:
  explicit Watchdog(WatchdogDeps deps);

  // A good frame arrived: the countdown starts afresh and the link is
  // reported connected.
  void frameArrived();
  // A stream was asked for: a first frame that never comes counts as a lost
  // link as a missing later one does (the status box does not change yet).
  void streamRequested();
  // The stream was stopped on purpose: nothing to watch.
  void stop();
  // An exchange outside the stream got no answer: the link is reported
  // lost, with what to check, until a good reply.
  void exchangeFailed();
  // An exchange outside the stream was answered: the link is there.
  void exchangeAnswered();

  // Every tick without a good frame: what is shown is no longer current, and
  // pages that wait for frames to let the fitter go give way here.
  Event<> linkLost;
  // What the calibration stream does about a lost link (CommMode 5), after
  // the link was reported lost; the calibration cycle binds it.
  std::function<void()> calibrationLinkLost;

 private:
  void onTick();
  void showLost();

  WatchdogDeps d_;
};

}  // namespace ecu_link
