#pragma once

#include "platform/core/event_loop.h"

namespace platform::qt {

// The event model on Qt's own loop: timers are QTimers, letting events run is
// QCoreApplication::processEvents.
class QtEventLoop : public EventLoop {
 public:
  void doEvents() override;
  void waitWhile(const std::function<bool()>& keepWaiting) override;
  void post(std::function<void()> fn) override;
  std::unique_ptr<TimerBackend> makeTimerBackend(Timer& timer) override;
  void endProgram() override;

  // Runs before every timer's tick; the serial port takes the bytes that
  // have arrived, so that a reply that came while the program was held up
  // is not taken for a missing one by a timer that ran out meanwhile.
  void setBeforeTimerTick(std::function<void()> fn) { beforeTimerTick_ = std::move(fn); }
  void beforeTimerTick() const {
    if (beforeTimerTick_) beforeTimerTick_();
  }
  // The status the program ends with at endProgram (0 unless set).
  void setExitStatus(int status) { exitStatus_ = status; }

 private:
  std::function<void()> beforeTimerTick_;
  int exitStatus_ = 0;
};

}  // namespace platform::qt
