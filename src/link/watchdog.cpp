#include "link/watchdog.h"

#include "lang/messages.h"
#include "link/frames.h"
#include "link/port_status.h"

namespace ecu_link {

Watchdog::Watchdog(WatchdogDeps deps) : d_(deps) {
  d_.form.Timer21.onTick = [this] { onTick(); };
}

void Watchdog::frameArrived() {
  d_.form.Timer21.restart();
  showPortStatus(d_.form, d_.state.PortStatusText, form::palette::kGreen);
}

void Watchdog::stop() {
  d_.form.Timer21.setEnabled(false);
}

void Watchdog::blinkStatus() {
  using namespace form::palette;
  // The first tick after a good frame says the link is lost; then the box
  // alternates with the search text every tick.
  const bool wasRed = d_.form.Text1[0].foreColor() == form::Color::palette(kLightRed);
  showPortStatus(d_.form, d_.lang.message(wasRed ? msg::kSearching : msg::kLinkLost),
                 wasRed ? kLightBlue : kLightRed);
}

void Watchdog::onTick() {
  const std::uint8_t mode = d_.state.CommMode;
  if ((mode == frames::kModeLive || mode == frames::kModeCalibration) && linkLost) linkLost();
  if (mode == frames::kModeLive) {
    blinkStatus();
    d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    d_.loop.doEvents();
  } else if (mode == frames::kModeCalibration) {
    blinkStatus();
    if (calibrationLinkLost) calibrationLinkLost();
  }
}

}  // namespace ecu_link
