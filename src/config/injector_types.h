#pragma once

#include <optional>

#include "config/config_codecs.h"

// Gas injector types: the option flag of each type, the constants a type
// loads and the gas flow constant of injector and nozzle. Pure functions.
namespace config {

inline constexpr int kInjectorTypes = 7;
inline constexpr int kNozzles = 50;

// The list position of the selected type; when several flags are set the
// last in type order wins. None when no type flag is set.
std::optional<int> injectorType(const Flags& flags, const Flags2& flags2);
// Choosing a type: its flag, the peak slope 4573 with its preset, and the flow
// constant for the nozzle. Returns the minimum gas time word of the preset.
// The caller packs the flags.
unsigned chooseInjectorType(Block& b, Flags& flags, Flags2& flags2, int type);

// `flowbul`: the flow constant of a nozzle (list position 0..49) with an
// injector type, computed in 32-bit floats, at most 65400. None for a nozzle
// outside the list.
std::optional<unsigned> flowConstant(int nozzle, int type);
// Recomputes entries 41, 42 from the nozzle entry and the selected type;
// leaves them as they are when no type or no listed nozzle is set.
void updateFlowConstant(Block& b, const Flags& flags, const Flags2& flags2);

}  // namespace config
