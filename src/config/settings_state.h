#pragma once

#include <cstdint>

// State shared by the settings pages.
struct SettingsState {
  // 1 once both blocks were read from the ECU for the pages; page entries
  // read the ECU only while it is 0.
  std::uint8_t ConfigLoaded = 0;
};
