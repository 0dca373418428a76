#pragma once

#include <chrono>

#include "platform/core/wall_clock.h"
#include "platform/sim/sim_event_loop.h"

namespace platform::sim {

// The date and time `start` plus the loop's virtual time.
inline WallClock simWallClock(const SimEventLoop& loop,
                              std::chrono::system_clock::time_point start) {
  return [&loop, start] {
    return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::nanoseconds(loop.now()));
  };
}

}  // namespace platform::sim
