#pragma once

#include <array>
#include <cstdint>

namespace ecusim {

// The configuration block and data table of a new 4-cylinder ECU.
std::array<std::uint8_t, 81> factoryConfig();
std::array<std::uint16_t, 42> factoryTable();

}  // namespace ecusim
