#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Time as a device on the line sees it, in nanoseconds.
using Nanos = std::int64_t;
constexpr Nanos kMillisecond = 1'000'000;

// 9600 baud, one start, eight data and one stop bit: ten bit times per byte.
constexpr Nanos kByteTime = 10 * 1'000'000'000LL / 9600;

// The far end of the serial line as a device (the ECU or its simulator) sees
// it: a wire to send bytes on, and a clock to schedule its own work.
class DeviceLine {
 public:
  using Handle = std::uint64_t;
  virtual ~DeviceLine() = default;
  virtual Nanos now() const = 0;
  virtual void transmit(std::uint8_t byte) = 0;
  virtual Handle schedule(Nanos delay, std::function<void()> fn) = 0;
  virtual void cancel(Handle handle) = 0;
};

// A device attached to the far end of a line.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual void connect(DeviceLine& line) = 0;
  // Called when a byte from the tool has fully arrived.
  virtual void receive(std::uint8_t byte) = 0;
  // False while the cable is out: a byte still on its way to the tool is
  // lost, so a pull can cut a reply at any byte.
  virtual bool cablePlugged() const { return true; }
};

}  // namespace platform
