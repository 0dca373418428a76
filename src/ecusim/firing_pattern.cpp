/*
 * Builds the ECU's detection reply: each slot masked to wired cylinders, empty ones dropped and
 * later ones moved up, then a wrapping byte sum.
 */
#include "ecusim/firing_pattern.h"

namespace ecusim {

std::array<std::uint8_t, 9> detectionAnswer(const FiringSlots& fired, std::uint8_t cylinderMask) {
  std::array<std::uint8_t, 9> answer{};
  std::size_t n = 0;
  std::uint8_t sum = 0;
  for (std::uint8_t slot : fired) {
    const std::uint8_t seen = slot & cylinderMask;
    if (seen == 0) continue;
    answer[n++] = seen;
    sum = static_cast<std::uint8_t>(sum + seen);
  }
  answer[8] = sum;
  return answer;
}

}  // namespace ecusim
