#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/event_loop.h"

namespace platform {

// A window timer: while enabled, its tick handler runs once per interval.
// Enabling it, or setting its interval while enabled, starts the countdown
// afresh. A tick that falls due while the handler still runs is skipped, so a
// handler that lets events run is never entered twice.
class Timer {
 public:
  Timer(EventLoop& loop, std::string name, int intervalMs);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }
  int interval() const { return intervalMs_; }

  void setEnabled(bool on);
  void setInterval(int ms);
  // Disable then enable: the countdown starts afresh.
  void restart();

  std::function<void()> onTick;
  // Makes it a one-shot timer: each tick disables the timer, then runs fn.
  void setOneShotHandler(std::function<void()> fn);

  // Called by the backend when the countdown has run out.
  void fire();

 private:
  std::string name_;
  int intervalMs_;
  bool enabled_ = false;
  bool inTick_ = false;
  std::unique_ptr<TimerBackend> backend_;
};

}  // namespace platform
