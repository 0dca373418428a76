#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/core/serial_port.h"
#include "platform/core/timer.h"

namespace platform {

// Wraps a serial port and writes every byte sent and received to a trace:
// one line per run of bytes in one direction with no pause of kQuietMs in
// it (a frame: the link writes or takes a frame's bytes back to back), with
// the milliseconds since the trace began, flushed as written. Everything
// else passes straight through.
class TracedSerialPort : public SerialPort {
 public:
  // Milliseconds on the clock the trace stamps its lines with.
  using Clock = std::function<std::int64_t()>;
  static constexpr int kQuietMs = 20;

  TracedSerialPort(EventLoop& loop, SerialPort& inner, std::ostream& out, Clock clock);
  ~TracedSerialPort() override;

  bool open() override;
  void close() override;
  bool isOpen() const override { return inner_.isOpen(); }
  bool write(std::uint8_t byte) override;
  int inBufferCount() const override { return inner_.inBufferCount(); }
  bool read(std::uint8_t& byte) override;
  bool peek(std::uint8_t* bytes, int count) const override { return inner_.peek(bytes, count); }
  void discardInput() override;
  // Writes the line still being gathered.
  void flush();

 private:
  enum class Direction { None, Sent, Received };
  void note(Direction direction, std::uint8_t byte);
  void event(const std::string& text);

  SerialPort& inner_;
  std::ostream& out_;
  Clock clock_;
  Direction pending_ = Direction::None;
  std::int64_t pendingSince_ = 0;
  std::string pendingBytes_;
  Timer quiet_;
};

// A trace file and the port wrapped to write it, when a trace is asked for.
class PortTrace {
 public:
  // Opens `file` and wraps `inner`; false when the file cannot be written.
  bool open(const std::filesystem::path& file, EventLoop& loop, SerialPort& inner);
  SerialPort& port() { return *port_; }
  // Writes what is still gathered; true when every line reached the file.
  bool finish();

 private:
  std::ofstream out_;
  std::unique_ptr<TracedSerialPort> port_;
};

}  // namespace platform
