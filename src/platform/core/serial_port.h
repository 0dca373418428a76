#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/event_loop.h"

namespace platform {

// Why the last open() failed.
enum class OpenFailure { None, Missing, Busy, Denied };

// What to tell a user whose system refuses access to a serial device.
std::string accessDeniedText(const std::string& device);

// What to tell a user whose device another program holds; `holder` names
// the process where its lock tells (see port_lock.h), else empty.
std::string portInUseText(const std::string& device, const std::string& holder);

// One serial port at a time, at 9600 baud, 8 data bits, no parity.
class SerialPort {
 public:
  static constexpr int kFirstPort = 1;
  static constexpr int kLastPort = 18;

  explicit SerialPort(EventLoop& loop) : loop_(loop) {}
  virtual ~SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Selects the port number (1..18) that the next open() uses.
  void setPortNumber(int n) { portNumber_ = n; }
  int portNumber() const { return portNumber_; }

  // Fails for a missing or busy port; lastError() then says why.
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  const std::string& lastError() const { return lastError_; }
  OpenFailure lastOpenFailure() const { return lastOpenFailure_; }

  // True when the byte was handed to the line; false when the port is
  // closed or the device refused it (the caller must not count it as sent).
  [[nodiscard]] virtual bool write(std::uint8_t byte) = 0;
  virtual int inBufferCount() const = 0;
  // Returns false when no byte waits.
  virtual bool read(std::uint8_t& byte) = 0;
  // Copies the first `count` waiting bytes without taking them; false when
  // fewer wait.
  virtual bool peek(std::uint8_t* bytes, int count) const = 0;
  virtual void discardInput() = 0;

  // The receive handler runs whenever bytes arrive. It is never entered
  // twice: bytes that arrive while it runs make it run again after it returns.
  void setReceiveHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 protected:
  // Implementations call this whenever bytes have arrived.
  void bytesArrived();
  void setOpenFailure(OpenFailure kind, std::string text) {
    lastOpenFailure_ = kind;
    lastError_ = std::move(text);
  }

 private:
  void runHandler();

  EventLoop& loop_;
  std::function<void()> handler_;
  int portNumber_ = 1;
  bool inHandler_ = false;
  bool arrivedDuringHandler_ = false;
  std::string lastError_;
  OpenFailure lastOpenFailure_ = OpenFailure::None;
};

}  // namespace platform
