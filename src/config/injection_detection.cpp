#include "config/injection_detection.h"

#include <algorithm>
#include <bit>

namespace config {

namespace {

constexpr int kSlots = 8;

// What marking a cylinder adds to detection values 16, 17 and 18.
constexpr std::array<std::array<double, 3>, 9> kCylinderConstants{{
    {0, 0, 0},
    {0, 2176, 0},
    {0, 4096, 128},
    {0, 0, 256 + 32768},
    {0, 64, 2048},
    {4, 0, 64},
    {64, 0, 32},
    {2, 512, 0},
    {32, 1024, 0},
}};

int lowestCylinder(std::uint8_t slot) {
  return std::countr_zero(slot) + 1;
}

int highestCylinder(std::uint8_t slot) {
  return slot == 0 ? 0 : std::bit_width(slot);
}

class Marker {
 public:
  explicit Marker(Detection& d, bool sequential) : d_(d), sequential_(sequential) {}

  // Marks the lowest-numbered cylinder of a slot. A cylinder counts once:
  // a record that runs through the firing order twice must not add its
  // constants twice.
  void mark(std::uint8_t slot) {
    if (slot == 0) return;
    const int c = lowestCylinder(slot);
    if (marked_[c]) return;
    marked_[c] = true;
    for (int i = 0; i < 3; ++i) d_.values[16 + i] += kCylinderConstants[c][i];
    d_.values[7 + c] = slot * 2 + (sequential_ ? 32768 : 0);
    d_.firingOrder.push_back(c);
  }

 private:
  Detection& d_;
  bool sequential_;
  std::array<bool, 9> marked_{};
};

// Each cylinder's value names the cylinder that fires after it, the last
// one wrapping round to the first.
void nextCylinders(Detection& d) {
  std::array<int, 9> next{};
  const std::vector<int>& order = d.firingOrder;
  for (std::size_t i = 0; i < order.size(); ++i) next[order[i]] = order[(i + 1) % order.size()];
  for (int c = 1; c <= 8; ++c) d.values[c - 1] = next[c] != 0 ? 255 - (1 << (next[c] - 1)) : 255;
}

std::string joined(const std::vector<long>& codes) {
  std::string text;
  for (long code : codes) text += (text.empty() ? "" : "-") + std::to_string(code);
  return text;
}

}  // namespace

long slotCode(std::uint8_t slot) {
  long code = 0;
  long factor = 1;
  for (int bit = 7; bit >= 0; --bit) {
    if ((slot >> bit & 1) == 0) continue;
    code += (bit + 1) * factor;
    factor *= 10;
  }
  return code;
}

std::variant<Detection, DetectionFault> decodeDetection(std::span<const std::uint8_t> reply) {
  if (reply.size() < kDetectionReplyLength) return DetectionFault::ShortReply;
  const std::span<const std::uint8_t> slots = reply.subspan(3, kSlots);
  Detection d;
  // A slot alone is "all together" even when it holds one cylinder: its
  // words carry no sequential mark, so the vehicle page reads the same type.
  const bool sequential = std::has_single_bit(slots[0]) && slots[1] != 0;
  d.typeEntry = sequential ? 0 : 1;
  Marker marker(d, sequential);
  std::vector<long> codes;
  // The first slot's cylinder counts like any other, so a record that starts
  // elsewhere than cylinder 1 keeps its whole firing order.
  for (int k = 0; k < kSlots; ++k) {
    const std::uint8_t s = slots[k];
    d.cylinderCount = std::max(d.cylinderCount, highestCylinder(s));
    // An empty slot ends the pattern, except the eighth, shown as a final 0.
    if (s == 0 && k > 0 && k < kSlots - 1) break;
    codes.push_back(slotCode(s));
    marker.mark(s);
  }
  if (d.cylinderCount == 0) return DetectionFault::NoCylinder;
  if (slots[1] == 0) {
    d.typeEntry = 2;
    d.values[0] = 255;
    d.values[8] += 16384;
  } else {
    nextCylinders(d);
  }
  d.order = joined(codes);
  return d;
}

}  // namespace config
