#pragma once

#include <array>
#include <cstdint>

namespace ecusim {

// The petrol injector outputs that fire together, slot by slot in firing
// order (bit 0: cylinder 1); unused slots are 0.
using FiringSlots = std::array<std::uint8_t, 8>;

inline constexpr FiringSlots kSequential1342{0x01, 0x04, 0x08, 0x02};
inline constexpr FiringSlots kPairs14And23{0x09, 0x06};
inline constexpr FiringSlots kAllAtOnce4{0x0F};
inline constexpr FiringSlots kSequential153624{0x01, 0x10, 0x04, 0x20, 0x02, 0x08};
inline constexpr FiringSlots kSequential15486372{0x01, 0x10, 0x08, 0x80, 0x20, 0x04, 0x40, 0x02};

// What the ECU sends a while after the detection command has been echoed:
// the eight slots it saw, then a check byte (the sum of the slots). It sees
// only the cylinders wired to its outputs, and a slot in which none of them
// fired is no slot to it.
std::array<std::uint8_t, 9> detectionAnswer(const FiringSlots& fired, std::uint8_t cylinderMask);

}  // namespace ecusim
