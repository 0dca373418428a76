#pragma once

#include <utility>

// Keeps a page's opening from being entered again while it runs: the opening
// lets events run (prompt, waits), and a second click on the page's button
// would otherwise start a second petrol check and block read inside the first.
class OpeningGuard {
 public:
  // Runs `open` unless an opening guarded here is still running.
  template <typename F>
  void run(F&& open) {
    if (running_) return;
    running_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{running_};
    std::forward<F>(open)();
  }
  bool running() const { return running_; }

 private:
  bool running_ = false;
};
