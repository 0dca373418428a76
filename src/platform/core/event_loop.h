#pragma once

#include <functional>
#include <memory>

namespace platform {

class Timer;

// What a timer needs from the loop that drives it: a countdown that can be
// started afresh and stopped.
class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
};

// The single-threaded event model of the tool: handlers run one at a time on
// one thread, and a running handler may let pending events run, which can run
// other handlers re-entrantly.
class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Runs every event that is due now, then returns.
  virtual void doEvents() = 0;

  // Lets events run, and time pass, until keepWaiting() returns false.
  virtual void waitWhile(const std::function<bool()>& keepWaiting) = 0;

  // Queues fn to run as its own event, after the running handler returns.
  virtual void post(std::function<void()> fn) = 0;

  virtual std::unique_ptr<TimerBackend> makeTimerBackend(Timer& timer) = 0;

  // Ends the program; the caller has already released what it holds.
  virtual void endProgram() = 0;
};

}  // namespace platform
