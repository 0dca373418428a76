/*
 * Turns termination signals into ordinary event loop work through a connected socket pair. The
 * signal handler only writes the signal number as one byte to one end, and the notifier on the
 * other end reads it back on the loop's thread and calls the callback there.
 */
#include "platform/qt/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace platform::qt {

namespace {

// The write end is all a signal handler may touch.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal) {
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
  // Without the pair no notifier or handler is installed, and the signals keep their default
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
    if (onSignal_) onSignal_(byte);
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls cut short by the signal carry on.
  action.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  // Defaults are put back before the sockets close, so a late signal finds no handler writing to a
  // closed socket.
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
  notifier_.reset();
  for (int& fd : signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void ignoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform::qt
