#pragma once

#include <cstdint>

// State of the application shell: menus and the shared wait flag.
struct AppState {
  std::uint8_t MenuGroup = 0;  // 0 none, 1..5 the menu groups
  std::uint8_t PortFound = 0;  // 1 once an ECU answered during port discovery
  std::uint8_t TickFlag = 0;   // wait flag: Timer18 sets 1, Timer1 2, Timer12 4
};
