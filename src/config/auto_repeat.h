#pragma once

// Auto-repeat of the driving-comfort page's +/- buttons. The page steps once
// at the press and runs its repeat timer with `intervalMs`; each tick steps
// again. The first repeat waits 1000 ms for the first press after start-up
// and 800 ms after any release, then the steps follow every 100 ms.
namespace config {

struct AutoRepeat {
  int intervalMs = 1000;
  bool running = false;
};

inline AutoRepeat pressed(AutoRepeat r) {
  r.running = true;
  return r;
}

inline AutoRepeat ticked(AutoRepeat r) {
  r.intervalMs = 100;
  return r;
}

inline AutoRepeat released(AutoRepeat r) {
  r.running = false;
  r.intervalMs = 800;
  return r;
}

}  // namespace config
