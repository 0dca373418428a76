#include "platform/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

#include "platform/core/timer.h"

namespace platform::qt {

namespace {

class QtTimerBackend : public TimerBackend {
 public:
  explicit QtTimerBackend(Timer& timer) {
    qtimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer_, &QTimer::timeout, [&timer] { timer.fire(); });
  }
  void start(int intervalMs) override { qtimer_.start(intervalMs); }
  void stop() override { qtimer_.stop(); }

 private:
  QTimer qtimer_;
};

}  // namespace

void QtEventLoop::doEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::waitWhile(const std::function<bool()>& keepWaiting) {
  while (keepWaiting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventLoop::post(std::function<void()> fn) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

std::unique_ptr<TimerBackend> QtEventLoop::makeTimerBackend(Timer& timer) {
  return std::make_unique<QtTimerBackend>(timer);
}

void QtEventLoop::endProgram() {
  // Handlers may be deep inside waits; the program ends here, as a whole.
  std::exit(exitStatus_);
}

}  // namespace platform::qt
