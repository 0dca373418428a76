/*
 * Defines a 32-bit colour that is either plain 0xRRGGBB or, with the top bit kSystem set, a system
 * colour index held in the low bits. Factories build RGB, palette and system colours, and the
 * accessors split the value into channels.
 */
#pragma once

#include <cstdint>

namespace form {

// A colour as 0xRRGGBB, or one of the system's colours (high bit set).
struct Color {
  std::uint32_t value = 0;

  static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Channels fill only the low 24 bits, so rgb(0x81, 0xCD, 0xF5) is 0x81CDF5 and the system bit
    // stays clear.
    return Color{(std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b};
  }
  // The fixed 16-colour palette of the tool (0 black .. 15 white).
  static constexpr Color palette(int n) {
    constexpr std::uint32_t table[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                         0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                         0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // n & 15 wraps any index into the table: palette(17) equals palette(1), and a negative n also
    // lands in 0..15.
    return Color{table[n & 15]};
  }
  static constexpr Color buttonFace() { return Color{kSystem | 0x0F}; }
  static constexpr Color buttonText() { return Color{kSystem | 0x12}; }
  static constexpr Color windowBackground() { return Color{kSystem | 0x05}; }
  static constexpr Color windowText() { return Color{kSystem | 0x08}; }

  // For system colours, red(), green() and blue() return bits of the index, not a shade.
  constexpr bool isSystem() const { return (value & kSystem) != 0; }
  constexpr std::uint8_t red() const { return (value >> 16) & 0xFF; }
  constexpr std::uint8_t green() const { return (value >> 8) & 0xFF; }
  constexpr std::uint8_t blue() const { return value & 0xFF; }
  friend constexpr bool operator==(Color a, Color b) { return a.value == b.value; }

  static constexpr std::uint32_t kSystem = 0x80000000u;
};

namespace palette {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGrey = 7, kGrey = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}

}  // namespace form
