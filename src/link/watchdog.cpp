#include "link/watchdog.h"

#include "lang/messages.h"
#include "link/frames.h"

namespace ecu_link {

Watchdog::Watchdog(WatchdogDeps deps) : d_(deps) {
  d_.form.Timer21.onTick = [this] { onTick(); };
}

void Watchdog::frameArrived() {
  d_.form.Timer21.restart();
  exchangeAnswered();
}

void Watchdog::streamRequested() {
  d_.form.Timer21.restart();
}

void Watchdog::stop() {
  d_.form.Timer21.setEnabled(false);
}

void Watchdog::exchangeFailed() {
  showLost();
}

void Watchdog::exchangeAnswered() {
  d_.status.set(LinkCondition::Connected, d_.state.PortStatusText);
}

// Said once and kept while the link is lost: a status that alternated
// texts every tick told the fitter nothing about what to do.
void Watchdog::showLost() {
  d_.status.set(LinkCondition::Lost, d_.lang.message(msg::kLinkLostCheck));
}

void Watchdog::onTick() {
  const std::uint8_t mode = d_.state.CommMode;
  if (mode != frames::kModeLive && mode != frames::kModeCalibration) return;
  showLost();
  linkLost.raise();
  if (mode == frames::kModeLive) {
    d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    d_.loop.doEvents();
  } else if (calibrationLinkLost) {
    calibrationLinkLost();
  }
}

}  // namespace ecu_link
