#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The date and time of day, for what the tool names by them.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

inline WallClock systemWallClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace platform
