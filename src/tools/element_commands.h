#pragma once

#include <optional>

#include "link/frames.h"

namespace tools {

// Options of the element test: Option9(0) the changeover switch, (1) the gas
// valve, (2) to (9) gas injectors 1 to 8.
inline constexpr int kSwitchOption = 0;
inline constexpr int kValveOption = 1;
inline constexpr int kFirstInjectorOption = 2;
inline constexpr int kLastOption = 9;
// Ticks of a test: 14 commands, then the tick that ends it.
inline constexpr int kTestEndTick = 15;

// What one test tick sends for the selected option (-1: none). The switch
// is tested once per click, never by the ticks.
std::optional<frames::Frame> tickCommand(int option);

}  // namespace tools
