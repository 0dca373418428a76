#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace platform::qt {

// Turns SIGINT, SIGTERM and SIGHUP into a call of `onSignal` with the
// signal's number on the event loop's thread, where it may close files and
// the port as the exit button does. One object per process.
class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void(int signal)> onSignal);
  ~TerminationSignals() override;

 private:
  std::function<void(int)> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// Writes to a pipe whose reader is gone fail (EPIPE) instead of ending the
// program at once.
void ignoreBrokenPipes();

}  // namespace platform::qt
