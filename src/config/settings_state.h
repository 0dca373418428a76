#pragma once

#include <cstdint>

// State shared by the settings pages.
struct SettingsState {
  // 1 once both blocks were read from the ECU for the pages; page entries
  // read the ECU only while it is 0.
  std::uint8_t ConfigLoaded = 0;
  // 1 once any setting was changed: leaving the pages then opens the
  // calibration file page.
  std::uint8_t SettingsChanged = 0;
  // The +/- button held down (0 "+", 1 "-") and the pair it belongs to
  // (1 tip-in, 2 tip-out, 3 injector, 4 cold correction, 5 idle).
  std::uint8_t RepeatButton = 0;
  std::uint8_t RepeatTarget = 0;
  // 1 while code sets combo boxes, option buttons or Check7: their handlers
  // then leave the block alone.
  std::uint8_t SuppressComboEvents = 0;
  // The step-by-step programming's step: 1 detection, 2 vehicle, 3 write and
  // lambda, 4 switch-over, 6 finish; 0 while it does not run.
  std::uint8_t WizardStep = 0;
};
