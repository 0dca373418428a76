/*
 * Turns enable and interval changes into starts and stops of a loop-supplied countdown, and runs
 * the tick handler when it fires, skipping a tick while one still runs.
 */
#include "platform/core/timer.h"

namespace platform {

Timer::Timer(EventLoop& loop, std::string name, int intervalMs)
    : name_(std::move(name)), intervalMs_(intervalMs), backend_(loop.makeTimerBackend(*this)) {}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // An interval of zero or less leaves the timer enabled but with no countdown running.
  if (on && intervalMs_ > 0)
    backend_->start(intervalMs_);
  else
    backend_->stop();
}

void Timer::setInterval(int ms) {
  intervalMs_ = ms;
  if (!enabled_) return;
  if (ms > 0)
    backend_->start(ms);
  else
    backend_->stop();
}

void Timer::restart() {
  setEnabled(false);
  setEnabled(true);
}

void Timer::setOneShotHandler(std::function<void()> fn) {
  // Disabling before fn runs lets fn enable the timer again for another shot.
  onTick = [this, fn = std::move(fn)] {
    setEnabled(false);
    fn();
  };
}

void Timer::fire() {
  if (!enabled_ || inTick_ || !onTick) return;
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(inTick_);
  onTick();
}

}  // namespace platform
