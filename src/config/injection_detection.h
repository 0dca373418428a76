#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The ECU's record of which petrol injector outputs fired together and in
// which order, and what the tool derives from it. Pure functions.
namespace config {

inline constexpr int kDetectionValues = 19;
inline constexpr std::size_t kDetectionReplyLength = 12;

// What a detection found.
struct Detection {
  // Entry of the injection type names: 0 one injector at a time, 1 groups,
  // 2 all together.
  int typeEntry = 0;
  // The cylinders of each slot as decimal digits, slots joined by "-".
  std::string order;
  // The highest cylinder number seen.
  int cylinderCount = 0;
  // Cylinders in the order their slots came.
  std::vector<int> firingOrder;
  // Data table words 22 to 40.
  std::array<double, kDetectionValues> values{};
};

// Why a reply gives no result; the previous results stay.
enum class DetectionFault {
  ShortReply,  // fewer than 12 bytes arrived
  NoCylinder,  // no slot holds a cylinder
};

// Decodes the reply bytes that arrived (bytes past the twelfth are ignored).
std::variant<Detection, DetectionFault> decodeDetection(std::span<const std::uint8_t> reply);

// The cylinders of a slot byte as decimal digits in ascending order
// (cylinders 1 and 4 -> 14).
long slotCode(std::uint8_t slot);

}  // namespace config
