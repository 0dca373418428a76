#include "link/watchdog.h"

#include "link/frames.h"

namespace ecu_link {

namespace {
constexpr int kSearching = 42, kLinkLost = 43;
}

Watchdog::Watchdog(WatchdogDeps deps) : d_(deps) {
  d_.form.Timer21.onTick = [this] { onTick(); };
}

void Watchdog::blinkStatus() {
  using namespace form::palette;
  form::TextBox& box = d_.form.Text1[0];
  // The first tick after a good frame says the link is lost; then the box
  // alternates with the search text every tick.
  const bool wasRed = box.foreColor() == form::Color::palette(kLightRed);
  box.setForePalette(wasRed ? kLightBlue : kLightRed);
  box.setText(d_.lang.message(wasRed ? kSearching : kLinkLost));
}

void Watchdog::onTick() {
  const std::uint8_t mode = d_.state.CommMode;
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
