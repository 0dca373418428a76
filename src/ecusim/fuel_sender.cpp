/*
 * A level clamped to 0–100 % becomes 0.5–4.5 V: empty reads 140, full 236.
 */
#include "ecusim/fuel_sender.h"

#include <algorithm>
#include <cmath>

namespace ecusim {

std::uint8_t senderRaw(double levelPercent) {
  const double volts = 0.5 + 4.0 * std::clamp(levelPercent, 0.0, 100.0) / 100.0;
  return static_cast<std::uint8_t>(std::lround(128 + 24 * volts));
}

}  // namespace ecusim
