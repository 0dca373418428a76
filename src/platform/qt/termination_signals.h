#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace platform::qt {

// Turns SIGINT, SIGTERM and SIGHUP into a call of `onSignal` on the event
// loop's thread, where it may close files and the port as the exit button
// does. One object per process.
class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;

 private:
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform::qt
