#pragma once

#include <cstdint>

// State of the live-data cycle.
struct LiveState {
  // Live frames and keep-alive timer events since the last keep-alive frame.
  std::uint8_t FrameCounter = 0;
};
