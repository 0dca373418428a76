#pragma once

#include <array>
#include <functional>

#include "calibration/value_frame.h"
#include "link/link.h"
#include "live/live_state.h"
#include "platform/core/event_loop.h"

namespace live {

// The value frames of the manual calibration: one pending flag per frame,
// served one per calibration frame in the order bank-2 gain, bank-2 offset,
// bank-1 gain, bank-1 offset. A flag once set is sent before anything new
// is taken, so no move is lost or overtaken by a later one.
class ManualSends {
 public:
  enum Slot { Bank2Gain, Bank2Offset, Bank1Gain, Bank1Offset, kSlots };

  ManualSends(platform::EventLoop& loop, ecu_link::Link& link, LiveState& live);
  ManualSends(const ManualSends&) = delete;
  ManualSends& operator=(const ManualSends&) = delete;

  // Encodes the bank's (1 or 2) gain or offset and marks its frame pending.
  void gain(int bank, double gain);
  void offset(int bank, double offsetMs);
  // A frame as it stands (words the ECU gave, sent back unchanged).
  void frame(Slot slot, const calibration::ValueFrame& frame);
  bool pending() const;
  // Forgets what was not sent (the page was left before its values went out).
  void clear();

  // Sends the first pending frame; false when one went out (the frame's
  // processing ends there), true when nothing was pending.
  bool serve();

  // The last pending frame has gone out.
  std::function<void()> allSent;

 private:
  platform::EventLoop& loop_;
  ecu_link::Link& link_;
  LiveState& live_;
  std::array<bool, kSlots> pending_{};
  std::array<calibration::ValueFrame, kSlots> frames_{};
};

}  // namespace live
