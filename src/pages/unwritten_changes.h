#pragma once

#include <optional>

#include "calibration/calibration_values.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/transfers.h"

namespace pages {

struct UnwrittenChangesDeps {
  form::Form1& form;
  SharedState& shared;
  ConfigState& config;
  CalibrationValues& values;
  SettingsState& settings;
  const LanguageState& lang;
  const ecu_link::Transfers& transfers;
};

// The working copy of both blocks against what the ECU holds as last read
// or verified: the fitter sees while they differ ("changed, not written"),
// and can drop the changes.
class UnwrittenChanges {
 public:
  explicit UnwrittenChanges(UnwrittenChangesDeps deps);

  // The working copy holds a setting the ECU does not.
  bool pending() const;
  // Shows or hides the marker as pending() says.
  void refresh();
  // The working copy goes back to what the ECU holds, and the next settings
  // page reads the ECU afresh.
  void discard();

 private:
  UnwrittenChangesDeps d_;
  struct Seen {
    std::optional<restore::Blocks> ecu;
    data_table::Table table;
    config::Block block;
  };
  std::optional<Seen> seen_;
};

}  // namespace pages
