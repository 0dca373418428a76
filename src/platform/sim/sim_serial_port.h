#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/serial_port.h"
#include "platform/sim/sim_event_loop.h"

namespace platform::sim {

enum class PortPresence { Absent, Present, Busy, Denied };
enum class Direction { ToDevice, ToTool };
// Whether the port keeps a trace of every byte: tests that look at the
// exchange ask for it; a long run (a benchmark) would only grow it.
enum class Trace { Dropped, Kept };

struct LineByte {
  Nanos time;  // when the byte had fully arrived
  Direction direction;
  std::uint8_t value;
  int port;
};

// COM1..COM18 on the virtual clock. Each port can be absent, present (with or
// without a device on it) or busy; bytes cross the line at 9600 baud in both
// directions, one after another.
class SimSerialPort : public SerialPort {
 public:
  explicit SimSerialPort(SimEventLoop& loop, Trace trace = Trace::Dropped);
  ~SimSerialPort() override;

  // Test set-up.
  void setPresence(int port, PortPresence presence);
  void attach(int port, SerialDevice& device);
  // Every byte that crossed the line, when the port was made with Trace::Kept.
  const std::vector<LineByte>& trace() const { return trace_; }
  // The bytes sent by the tool (or by the device) since the trace began.
  std::vector<std::uint8_t> sentBytes(Direction direction = Direction::ToDevice) const;
  void clearTrace() { trace_.clear(); }
  // Bytes reach the tool in bursts of `bytes`, as a driver's receive buffer
  // hands them over, or when the line has been quiet for 5 ms; 1 = each byte
  // as it arrives.
  void setBurstSize(int bytes) { burstSize_ = bytes; }
  // Writes are refused while bytes still arrive, as from an adapter whose
  // transmit side has failed.
  void setWritesRefused(bool refused) { writesRefused_ = refused; }
  int opens() const { return opens_; }

  bool open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  bool write(std::uint8_t byte) override;
  int inBufferCount() const override { return static_cast<int>(input_.size()); }
  bool read(std::uint8_t& byte) override;
  bool peek(std::uint8_t* bytes, int count) const override;
  void discardInput() override {
    input_.clear();
    burst_.clear();
  }

 private:
  class Line;
  void deliverToTool(int port, std::uint8_t byte);

  SimEventLoop& loop_;
  std::array<std::unique_ptr<Line>, kLastPort + 1> lines_;
  std::deque<std::uint8_t> input_;
  void record(const LineByte& byte);

  void flushBurst();

  int burstSize_ = 1;
  std::deque<std::uint8_t> burst_;
  SimEventLoop::EventId burstFlush_ = 0;
  bool keepTrace_;
  std::vector<LineByte> trace_;
  bool open_ = false;
  bool writesRefused_ = false;
  int openPort_ = 0;
  int opens_ = 0;
};

}  // namespace platform::sim
