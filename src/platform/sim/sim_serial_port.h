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
  explicit SimSerialPort(SimEventLoop& loop);
  ~SimSerialPort() override;

  // Test set-up.
  void setPresence(int port, PortPresence presence);
  void attach(int port, SerialDevice& device);
  const std::vector<LineByte>& trace() const { return trace_; }
  // The bytes sent by the tool (or by the device) since the trace began.
  std::vector<std::uint8_t> sentBytes(Direction direction = Direction::ToDevice) const;
  void clearTrace() { trace_.clear(); }
  int opens() const { return opens_; }

  bool open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  void write(std::uint8_t byte) override;
  int inBufferCount() const override { return static_cast<int>(input_.size()); }
  bool read(std::uint8_t& byte) override;
  void discardInput() override { input_.clear(); }

 private:
  class Line;
  void deliverToTool(int port, std::uint8_t byte);

  SimEventLoop& loop_;
  std::array<std::unique_ptr<Line>, kLastPort + 1> lines_;
  std::deque<std::uint8_t> input_;
  std::vector<LineByte> trace_;
  bool open_ = false;
  int openPort_ = 0;
  int opens_ = 0;
};

}  // namespace platform::sim
