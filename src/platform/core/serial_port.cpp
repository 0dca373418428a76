/*
 * Keeps a port's receive handler from being entered twice: bytesArrived runs the handler, or,
 * while it runs, only marks that more bytes came; leaving the handler then posts one more
 * bytesArrived to the loop.
 */
#include "platform/core/serial_port.h"

namespace platform {

std::string accessDeniedText(const std::string& device) {
  return device +
         ": access denied. On Linux add yourself to the dialout group "
         "(sudo usermod -aG dialout $USER), then log out and in again.";
}

std::string portInUseText(const std::string& device, const std::string& holder) {
  return device + ": in use by another program" + (holder.empty() ? "" : " (" + holder + ")") +
         ". Close that program, then search again.";
}

void SerialPort::bytesArrived() {
  if (inHandler_) {
    arrivedDuringHandler_ = true;
    return;
  }
  runHandler();
}

void SerialPort::runHandler() {
  if (!handler_) return;
  inHandler_ = true;
  arrivedDuringHandler_ = false;
  struct Reset {
    SerialPort& port;
    ~Reset() {
      port.inHandler_ = false;
      if (port.arrivedDuringHandler_) {
        port.arrivedDuringHandler_ = false;
        // Posted rather than called, so the rerun is a fresh event after the current handler has
        // fully unwound.
        port.loop_.post([p = &port] { p->bytesArrived(); });
      }
    }
  } reset{*this};
  handler_();
}

}  // namespace platform
