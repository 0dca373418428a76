#pragma once

#include <cstdint>

namespace config {

// The wizard's step after İLERİ (forward) or GERİ: the fuel level page,
// step 5, is left out both ways.
constexpr std::uint8_t nextWizardStep(std::uint8_t step, bool forward) {
  const int next = forward ? step + 1 : step - 1;
  if (next == 5) return forward ? 6 : 4;
  return static_cast<std::uint8_t>(next);
}

}  // namespace config
