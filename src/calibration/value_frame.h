#pragma once

#include <array>
#include <cstdint>

// The three-byte frames that set a gain M or an offset Q in the ECU: low
// byte of the word, parameter code, high byte.
namespace calibration {

enum class ValueCode : std::uint8_t {
  Gain = 0x2C,  // the automatic calibration's bank
  Offset = 0x63,
  Bank1Gain = 0x2A,
  Bank1Offset = 0x60,
  Bank2Gain = 0x28,
  Bank2Offset = 0x5E,
};

using ValueFrame = std::array<std::uint8_t, 3>;

// The manual and road calibration address a bank (1 or 2) by its own codes.
ValueCode gainCode(int bank);
ValueCode offsetCode(int bank);

// A word 0 to 65535 as it travels.
ValueFrame valueFrame(ValueCode code, double word);
// M as round(M x 16384): 1.0 gives 00 <code> 40.
ValueFrame gainFrame(ValueCode code, double gain);
// Q as the two's complement of round(Q x 2000), limited to the word's range:
// -0.5 ms gives 18 <code> FC.
ValueFrame offsetFrame(ValueCode code, double offsetMs);

// Q as far as its word can carry it (about ±16.38 ms); what the tool keeps
// must be what the ECU gets.
double limitOffset(double offsetMs);

}  // namespace calibration
