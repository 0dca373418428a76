#include "platform/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

#include "platform/core/timer.h"

namespace platform::qt {

namespace {

class QtTimerBackend : public TimerBackend {
 public:
  QtTimerBackend(const QtEventLoop& loop, Timer& timer) {
    qtimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer_, &QTimer::timeout, [this, &loop, &timer] {
      // What arrived first is handled first; a countdown that it started
      // afresh or stopped has not run out.
      const unsigned countdown = countdown_;
      loop.beforeTimerTick();
      if (countdown == countdown_) timer.fire();
    });
  }
  void start(int intervalMs) override {
    ++countdown_;
    qtimer_.start(intervalMs);
  }
  void stop() override {
    ++countdown_;
    qtimer_.stop();
  }

 private:
  QTimer qtimer_;
  unsigned countdown_ = 0;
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
  return std::make_unique<QtTimerBackend>(*this, timer);
}

void QtEventLoop::endProgram() {
  // Handlers may be deep inside waits; the program ends here, as a whole.
  std::exit(exitStatus_);
}

}  // namespace platform::qt
