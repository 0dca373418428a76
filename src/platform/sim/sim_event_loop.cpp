/*
 * Runs events on a virtual clock held in a map keyed by due time and then id. Ids only grow, so
 * events due together run in the order they were queued. Time moves only when a wait finds nothing
 * due, jumping straight to the next event, which is bounded by runFor's horizon and by the time
 * limit. Timers reschedule themselves on this queue, and ending the program is carried out of
 * nested handlers by an exception.
 */
#include "platform/sim/sim_event_loop.h"

#include <string>

#include "platform/core/timer.h"

namespace platform::sim {

namespace {

class SimTimerBackend : public TimerBackend {
 public:
  SimTimerBackend(SimEventLoop& loop, Timer& timer) : loop_(loop), timer_(timer) {}
  ~SimTimerBackend() override { stop(); }

  // Restarting drops any pending tick, so the first new tick is a full interval away; start(100)
  // at 30 ms ticks at 130, 230 and so on.
  void start(int intervalMs) override {
    stop();
    interval_ = static_cast<Nanos>(intervalMs) * kMillisecond;
    arm(loop_.now() + interval_);
  }
  void stop() override {
    if (pending_) loop_.cancel(pending_);
    pending_ = 0;
  }

 private:
  void arm(Nanos due) {
    // The next tick is armed before the handler runs, so a stop or start inside the handler
    // cancels that tick.
    pending_ = loop_.scheduleAt(due, [this, due] {
      pending_ = 0;
      // The next tick is counted from this one; a handler that changes the
      // timer restarts the countdown itself.
      arm(due + interval_);
      timer_.fire();
    });
  }

  SimEventLoop& loop_;
  Timer& timer_;
  Nanos interval_ = 0;
  SimEventLoop::EventId pending_ = 0;
};

}  // namespace

// A time already past is clamped to now, so an event never runs before time that has gone.
SimEventLoop::EventId SimEventLoop::scheduleAt(Nanos at, std::function<void()> fn) {
  if (at < now_) at = now_;
  const EventId id = nextId_++;
  queue_.emplace(Key{at, id}, std::move(fn));
  // Kept so cancel can rebuild the queue key from the id alone.
  dueOf_.emplace(id, at);
  return id;
}

void SimEventLoop::cancel(EventId id) {
  auto it = dueOf_.find(id);
  // Ids that have run, were cancelled or were never issued (such as 0) are ignored.
  if (it == dueOf_.end()) return;
  queue_.erase(Key{it->second, id});
  dueOf_.erase(it);
}

bool SimEventLoop::runOneDue() {
  if (queue_.empty() || queue_.begin()->first.first > now_) return false;
  // Taken off the queue before it runs, so the handler may schedule, cancel or wait freely.
  auto node = queue_.extract(queue_.begin());
  dueOf_.erase(node.key().second);
  node.mapped()();
  return true;
}

void SimEventLoop::advanceToNext() {
  if (queue_.empty()) throw SimStall("waiting for an event that can never come: nothing is queued");
  const Nanos next = queue_.begin()->first.first;
  // A horizon below zero means none is set; at 100 ms, runFor(50 ms) with the next event at 200 ms
  // leaves now at 150 ms.
  if (horizon_ >= 0 && next > horizon_) {
    now_ = horizon_;
    throw SimHorizonReached{};
  }
  if (next > timeLimit_)
    throw SimStall("virtual time limit of " + std::to_string(timeLimit_ / kMillisecond) +
                   " ms passed while waiting");
  now_ = next;
}

void SimEventLoop::doEvents() {
  // Runs only what is due now; time does not move here.
  if (programEnded_) throw SimProgramEnded{};
  while (runOneDue()) {
  }
}

void SimEventLoop::waitWhile(const std::function<bool()>& keepWaiting) {
  while (keepWaiting()) {
    if (programEnded_) throw SimProgramEnded{};
    if (!runOneDue()) advanceToNext();
  }
}

std::unique_ptr<TimerBackend> SimEventLoop::makeTimerBackend(Timer& timer) {
  return std::make_unique<SimTimerBackend>(*this, timer);
}

void SimEventLoop::endProgram() {
  // The flag makes every later doEvents or waitWhile throw too, so waits further out unwind as
  // well.
  programEnded_ = true;
  throw SimProgramEnded{};
}

void SimEventLoop::run(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const SimProgramEnded&) {
  }
}

void SimEventLoop::runFor(Nanos duration, const std::function<void()>& fn) {
  // Saved and put back, so a runFor inside a handler leaves the outer horizon as it was.
  const Nanos saved = horizon_;
  horizon_ = now_ + duration;
  try {
    if (fn) fn();
    while (true) {
      if (!runOneDue()) advanceToNext();
    }
  } catch (const SimHorizonReached&) {
  } catch (const SimProgramEnded&) {
  } catch (const SimStall&) {
    // Nothing left to run: time simply passes.
    now_ = horizon_;
  }
  horizon_ = saved;
}

}  // namespace platform::sim
