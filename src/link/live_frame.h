#pragma once

#include <array>
#include <cstdint>

// The live-data reply as the receive handler stores it: byte n (1..47, after
// the reply code 0xE1) in raw[n]. A calibration-stream frame fills bytes 1 to
// 25 only; the rest keep the last live frame's values.
struct LiveFrame {
  static constexpr int kLiveLength = 47;
  static constexpr int kCalibrationLength = 25;
  static constexpr int kMarkByte1 = 24;
  static constexpr int kMarkByte2 = 25;
  static constexpr std::uint8_t kMark = 0x55;

  std::array<std::uint8_t, kLiveLength + 1> raw{};

  std::uint8_t byte(int n) const { return raw[n]; }
  // A word sent low byte first at bytes n, n + 1.
  unsigned word(int n) const { return raw[n] + 256u * raw[n + 1]; }
  bool markGood() const { return raw[kMarkByte1] == kMark && raw[kMarkByte2] == kMark; }
};
