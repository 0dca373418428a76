#pragma once

#include <functional>

#include "platform/core/timer.h"
#include "root/tool.h"

// What a termination signal (Ctrl-C, SIGTERM, SIGHUP) does: the tool ends as
// its exit button does, but never in the middle of what Tool::unstoppable()
// names. Then it says it is finishing (and, at each further signal, that it
// still is) and ends once that has run to its end.
class SignalExit {
 public:
  // `say` shows a message entry; `end` ends the tool.
  SignalExit(Tool& tool, std::function<void(int messageEntry)> say, std::function<void()> end);

  void signalled();

 private:
  static constexpr int kPollMs = 100;

  Tool& tool_;
  std::function<void(int)> say_;
  std::function<void()> end_;
  platform::Timer poll_;
  bool waiting_ = false;
};
