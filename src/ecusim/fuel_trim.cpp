#include "ecusim/fuel_trim.h"

#include <algorithm>
#include <bit>

namespace ecusim {

namespace {

// Below this gas time the true gain is taken to need next to no gas at all.
constexpr double kLeastGasMs = 0.05;

int cylinderCount(std::uint8_t mask) {
  return std::popcount(static_cast<unsigned>(mask));
}

}  // namespace

std::uint8_t presentBanks(std::uint8_t cylinderMask) {
  std::uint8_t banks = 0;
  for (int k = 0; k < 4; ++k)
    if ((cylinderMask & kBankCylinders[k]) == kBankCylinders[k]) banks |= 1u << k;
  return banks;
}

double gasShare(int gainBank, std::uint8_t banksOnGas, std::uint8_t cylinderMask) {
  std::uint8_t onGas = 0;
  for (int k = 0; k < 4; ++k)
    if (banksOnGas & (1u << k)) onGas |= kBankCylinders[k];
  const std::uint8_t cylinders = kGainBankCylinders[gainBank] & cylinderMask;
  if (cylinders == 0) return 0;
  return static_cast<double>(cylinderCount(onGas & cylinders)) / cylinderCount(cylinders);
}

double petrolTimeOnGas(double base, double share, double gain, double offsetMs,
                       const BankTruth& truth) {
  if (base <= 0 || share <= 0) return base;
  const double perGasMs = gain / (std::max(base - truth.offsetMs, kLeastGasMs) * truth.gain);
  const double petrolShare = 1 - share;
  // Below Q the gas cylinders get nothing, and the petrol cylinders alone must
  // carry the bank.
  if (petrolShare > 0 && petrolShare * offsetMs / base >= 1) return base / petrolShare;
  return (1 + share * offsetMs * perGasMs) / (petrolShare / base + share * perGasMs);
}

}  // namespace ecusim
