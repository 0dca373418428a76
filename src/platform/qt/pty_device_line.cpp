#include "platform/qt/pty_device_line.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::qt {

namespace {

// The longest run of line time the pump sleeps through: a 47-byte frame.
constexpr Nanos kLongestSleep = 50 * kMillisecond;

}  // namespace

PtyDeviceLine::PtyDeviceLine() {
  clock_.start();
  pumpTimer_.setTimerType(Qt::PreciseTimer);
  pumpTimer_.setSingleShot(true);
  QObject::connect(&pumpTimer_, &QTimer::timeout, [this] { pump(); });
}

PtyDeviceLine::~PtyDeviceLine() {
  notifier_.reset();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool PtyDeviceLine::open(SerialDevice& device) {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    error_ = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  termios tio{};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | CS8 | CLOCAL | CREAD;
  ::tcsetattr(slave_, TCSANOW, &tio);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  devicePath_ = name;
  device_ = &device;
  device.connect(*this);
  notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readFromTool(); });
  return true;
}

void PtyDeviceLine::readFromTool() {
  std::uint8_t buffer[256];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) device_->receive(buffer[i]);
  }
}

void PtyDeviceLine::transmit(std::uint8_t byte) {
  wireFree_ = std::max(wireFree_, now()) + kByteTime;
  outgoing_.emplace_back(wireFree_, byte);
  // The device hands over a frame byte after byte in one go; the pump runs
  // once it has all of it and then sleeps until the frame's line time has
  // passed, instead of waking for every byte.
  if (!pumpTimer_.isActive()) pumpTimer_.start(0);
}

// Sleeps until everything handed over so far has had its line time, but
// wakes within a frame's time on a long run (a program read-back takes
// 25 s), so that its first bytes arrive when they would on a wire.
void PtyDeviceLine::wakeAtLineEnd() {
  const Nanos wait = std::min(kLongestSleep, std::max<Nanos>(0, wireFree_ - now()));
  pumpTimer_.start(static_cast<int>((wait + kMillisecond - 1) / kMillisecond));
}

void PtyDeviceLine::pump() {
  const Nanos t = now();
  std::uint8_t buffer[512];
  for (;;) {
    std::size_t n = 0;
    while (!outgoing_.empty() && outgoing_.front().first <= t && n < sizeof buffer) {
      buffer[n++] = outgoing_.front().second;
      outgoing_.pop_front();
    }
    if (n == 0) break;
    if (::write(master_, buffer, n) < 0) {
      outgoing_.clear();
      break;
    }
  }
  if (!outgoing_.empty()) wakeAtLineEnd();
}

DeviceLine::Handle PtyDeviceLine::schedule(Nanos delay, std::function<void()> fn) {
  const Handle h = nextHandle_++;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer.get(), &QTimer::timeout, [this, h, fn = std::move(fn)] {
    auto it = scheduled_.find(h);
    if (it == scheduled_.end()) return;
    // The timer is still running its signal: delete it later, not here.
    it->second.release()->deleteLater();
    scheduled_.erase(it);
    fn();
  });
  timer->start(static_cast<int>(std::max<Nanos>(0, delay) / kMillisecond));
  scheduled_.emplace(h, std::move(timer));
  return h;
}

void PtyDeviceLine::cancel(Handle handle) {
  scheduled_.erase(handle);
}

}  // namespace platform::qt
