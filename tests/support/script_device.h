#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/serial_device.h"

// A device that sends exactly what a test tells it to and keeps what it got.
class ScriptDevice : public platform::SerialDevice {
 public:
  void connect(platform::DeviceLine& line) override { line_ = &line; }
  void receive(std::uint8_t byte) override { received.push_back(byte); }
  void send(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) line_->transmit(b);
  }
  std::vector<std::uint8_t> received;

 private:
  platform::DeviceLine* line_ = nullptr;
};

// A live reply (code 0xE1 and 47 body bytes) with a good or bad mark.
inline std::vector<std::uint8_t> liveReply(std::uint8_t fill = 0x11, bool goodMark = true) {
  std::vector<std::uint8_t> r(48, fill);
  r[0] = 0xE1;
  r[24] = goodMark ? 0x55 : 0x54;
  r[25] = 0x55;
  return r;
}
