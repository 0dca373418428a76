#pragma once

#include "app/shell.h"
#include "config/settings_state.h"
#include "link/transfers.h"

namespace pages {

// The petrol check, then both blocks read into the working copies; false
// when the fitter gave up on the check or the read failed, and then nothing
// more may be read or written.
inline bool checkAndRead(app::Shell& shell, ecu_link::Transfers& transfers) {
  return shell.benzkontrol() && transfers.ecuoku() == TransferOutcome::Done;
}

// The same, only when the blocks have not been read since they last changed.
inline bool readOnce(app::Shell& shell, ecu_link::Transfers& transfers, SettingsState& settings) {
  if (settings.ConfigLoaded != 0) return true;
  if (!checkAndRead(shell, transfers)) return false;
  settings.ConfigLoaded = 1;
  return true;
}

}  // namespace pages
