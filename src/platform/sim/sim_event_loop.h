#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/event_loop.h"
#include "platform/core/serial_device.h"

namespace platform::sim {

// Thrown when a wait can never end: nothing is queued that could change it.
struct SimStall : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Unwinds every running handler when a test's time budget (runFor) is used up.
struct SimHorizonReached {};

// Thrown out of the running handlers when the program ends.
struct SimProgramEnded {};

// A deterministic event loop on a virtual clock. Events due at the same time
// run in the order they were queued.
class SimEventLoop : public EventLoop {
 public:
  using EventId = std::uint64_t;

  Nanos now() const { return now_; }
  double nowMs() const { return static_cast<double>(now_) / kMillisecond; }

  EventId scheduleAt(Nanos at, std::function<void()> fn);
  EventId scheduleIn(Nanos delay, std::function<void()> fn) {
    return scheduleAt(now_ + delay, std::move(fn));
  }
  void cancel(EventId id);

  void doEvents() override;
  void waitWhile(const std::function<bool()>& keepWaiting) override;
  void post(std::function<void()> fn) override { scheduleAt(now_, std::move(fn)); }
  std::unique_ptr<TimerBackend> makeTimerBackend(Timer& timer) override;
  void endProgram() override;

  // Test drivers. run() calls fn as a top-level event; a wait inside it that
  // cannot end, or that passes the time limit, throws SimStall.
  void run(const std::function<void()>& fn);
  // Lets time pass for `duration`, running what falls due. Handlers still
  // waiting when the time is up are abandoned (unwound), as if cut off.
  void runFor(Nanos duration, const std::function<void()>& fn = {});
  void runForMs(double ms, const std::function<void()>& fn = {}) {
    runFor(static_cast<Nanos>(ms * kMillisecond), fn);
  }

  // Guard against a test that waits for ever on a clock that never stops.
  void setTimeLimit(Nanos limit) { timeLimit_ = limit; }
  bool programEnded() const { return programEnded_; }
  std::size_t pendingEvents() const { return queue_.size(); }

 private:
  using Key = std::pair<Nanos, EventId>;
  bool runOneDue();
  void advanceToNext();

  Nanos now_ = 0;
  EventId nextId_ = 1;
  std::map<Key, std::function<void()>> queue_;
  std::unordered_map<EventId, Nanos> dueOf_;
  Nanos horizon_ = -1;
  Nanos timeLimit_ = 3600 * 1000 * kMillisecond;
  bool programEnded_ = false;
};

}  // namespace platform::sim
