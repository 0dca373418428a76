#include "live/manual_sends.h"

#include <algorithm>

namespace live {

ManualSends::ManualSends(platform::EventLoop& loop, ecu_link::Link& link, LiveState& live)
    : loop_(loop), link_(link), live_(live) {}

void ManualSends::gain(int bank, double gain) {
  frame(bank == 2 ? Bank2Gain : Bank1Gain,
        calibration::gainFrame(calibration::gainCode(bank), gain));
}

void ManualSends::offset(int bank, double offsetMs) {
  frame(bank == 2 ? Bank2Offset : Bank1Offset,
        calibration::offsetFrame(calibration::offsetCode(bank), offsetMs));
}

void ManualSends::frame(Slot slot, const calibration::ValueFrame& f) {
  frames_[slot] = f;
  pending_[slot] = true;
}

bool ManualSends::pending() const {
  return std::ranges::any_of(pending_, [](bool p) { return p; });
}

void ManualSends::clear() {
  pending_.fill(false);
}

bool ManualSends::serve() {
  const auto next = std::ranges::find(pending_, true);
  if (next == pending_.end()) return true;
  const auto slot = static_cast<std::size_t>(next - pending_.begin());
  pending_[slot] = false;
  // Straight after the frame, with the port left alone while the ECU takes it.
  // A value that did not go out stays pending for the next frame, so that the
  // sliders never show a value the ECU did not get as sent.
  if (!link_.sendThenGap(frames_[slot])) pending_[slot] = true;
  live_.FrameCounter = 0;
  loop_.doEvents();
  if (!pending() && allSent) allSent();
  return false;
}

}  // namespace live
