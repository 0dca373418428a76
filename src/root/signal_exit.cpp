/*
 * Ends the tool at a termination signal unless Tool::unstoppable() names running work. In that
 * case it reports that the work is finishing and polls every 100 ms, ending the tool once nothing
 * unstoppable remains.
 */
#include "root/signal_exit.h"

#include "lang/messages.h"

SignalExit::SignalExit(Tool& tool, std::function<void(int)> say, std::function<void()> end)
    : tool_(tool),
      say_(std::move(say)),
      end_(std::move(end)),
      poll_(tool.services.loop, "SignalExitPoll", kPollMs) {
  poll_.onTick = [this] {
    // Polling stops only when the work is over, and end_ then runs exactly once from here.
    if (tool_.unstoppable() != Tool::Unstoppable::None) return;
    poll_.setEnabled(false);
    end_();
  };
}

void SignalExit::signalled() {
  const Tool::Unstoppable running = tool_.unstoppable();
  if (running == Tool::Unstoppable::None) {
    end_();
    return;
  }
  const bool update = running == Tool::Unstoppable::ProgramUpdate;
  // Only the first signal says "finishing"; any later signal during the wait says "still
  // finishing".
  if (!waiting_)
    say_(update ? msg::kFinishingUpdate : msg::kFinishingWrite);
  else
    say_(update ? msg::kStillFinishingUpdate : msg::kStillFinishingWrite);
  waiting_ = true;
  poll_.setEnabled(true);
}
