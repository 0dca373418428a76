#pragma once

#include <array>
#include <cstdint>

// Command frames the tool sends: always three bytes, written one by one.
namespace frames {

using Frame = std::array<std::uint8_t, 3>;

inline constexpr Frame kStartLive{0xAA, 0x37, 0x02};
inline constexpr Frame kStopLive{0xAA, 0x37, 0x00};
inline constexpr Frame kStartCalibration{0xAA, 0x4D, 0x02};
inline constexpr Frame kStopCalibration{0xAA, 0x4D, 0x00};
inline constexpr Frame kReadConfig{0xAA, 0x42, 0x02};
inline constexpr Frame kReadTable{0xAA, 0x58, 0x02};
inline constexpr Frame kWriteConfig{0x46, 0x42, 0x02};
inline constexpr Frame kWriteTable{0x46, 0x58, 0x02};
inline constexpr Frame kKeepAlive{0x3F, 0x96, 0x29};
inline constexpr Frame kPetrolCheck{0x4E, 0xD3, 0xE7};
inline constexpr Frame kDeleteFaults{0x43, 0xA8, 0x45};
inline constexpr Frame kStartElementTest{0x24, 0x69, 0x37};
inline constexpr Frame kStartDetection{0x29, 0x79, 0x1F};
inline constexpr Frame kStartReadBack{0x3F, 0x3F, 0x3F};
inline constexpr Frame kUpdateStep{0xA3, 0xA3, 0xA3};
inline constexpr Frame kReadBackAccepted{0xE9, 0xE9, 0xE9};
inline constexpr Frame kToGas{0x16, 0x16, 0x01};
inline constexpr Frame kToPetrol{0x16, 0x16, 0x0F};

// ECU command n (21 21 n).
constexpr Frame ecuCommand(std::uint8_t n) {
  return {0x21, 0x21, n};
}
// Element test actuator n (19 70 n).
constexpr Frame actuator(std::uint8_t n) {
  return {0x19, 0x70, n};
}
// One calibration value: low byte, parameter code, high byte.
constexpr Frame value(std::uint8_t code, std::uint16_t v) {
  return {static_cast<std::uint8_t>(v & 0xFF), code, static_cast<std::uint8_t>(v >> 8)};
}

// Reply codes that follow the echo.
inline constexpr std::uint8_t kLiveReply = 0xE1;
inline constexpr std::uint8_t kConfigReply = 0xFC;
inline constexpr std::uint8_t kTableReply = 0xFB;
inline constexpr std::uint8_t kNoProgramReply = 0xFF;

// Reply lengths, reply code included.
inline constexpr int kLiveReplyLength = 48;
inline constexpr int kCalibrationReplyLength = 26;
inline constexpr int kConfigReplyLength = 82;
inline constexpr int kTableReplyLength = 85;

// Receive modes (CommMode).
inline constexpr std::uint8_t kModeStopped = 0;
inline constexpr std::uint8_t kModeStartup = 1;
inline constexpr std::uint8_t kModeLive = 3;
inline constexpr std::uint8_t kModeConfig = 4;
inline constexpr std::uint8_t kModeCalibration = 5;
inline constexpr std::uint8_t kModeTable = 51;

}  // namespace frames
