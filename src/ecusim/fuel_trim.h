#pragma once

#include <array>
#include <cstdint>

namespace ecusim {

// The gain and offset that would make one bank's gas injection deliver
// exactly the fuel of the petrol injection it replaces.
struct BankTruth {
  double gain = 1.30;
  double offsetMs = 0.60;
};

// Cylinders (bit 0: cylinder 1) of each injector bank the ECU switches on its own.
inline constexpr std::array<std::uint8_t, 4> kBankCylinders{0x09, 0x06, 0x30, 0xC0};
// Cylinders of gain bank 1 and 2.
inline constexpr std::array<std::uint8_t, 2> kGainBankCylinders{0x0F, 0xF0};

// The injector banks (bits 0 to 3) whose cylinders are all ECU outputs.
std::uint8_t presentBanks(std::uint8_t cylinderMask);

// Share of the cylinders of gain bank `gainBank` that run on gas.
double gasShare(int gainBank, std::uint8_t banksOnGas, std::uint8_t cylinderMask);

// The petrol time T at which the car's fuel trim settles when the share
// `share` of a bank's cylinders runs on gas: the mean fuel ratio of the bank is
// 1, where a petrol cylinder gets T / base of what it needs and a gas cylinder
// (T - Q) * M / ((base - Q*) * M*), M and Q being what the ECU was told.
double petrolTimeOnGas(double base, double share, double gain, double offsetMs,
                       const BankTruth& truth);

}  // namespace ecusim
