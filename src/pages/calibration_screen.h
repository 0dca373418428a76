#pragma once

#include <functional>

#include "app/shell.h"
#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "common/event.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/restore_points.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/transfers.h"
#include "live/auto_calibration.h"
#include "live/calibration_cycle.h"
#include "live/calibration_view.h"
#include "live/manual_sends.h"
#include "pages/section_decoders.h"
#include "pages/stale_values.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"

namespace pages {

struct CalibrationScreenDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  form::Form1& form;
  SharedState& shared;
  LinkState& linkState;
  const ConfigState& config;
  const LanguageState& lang;
  CalibrationState& state;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  ecu_link::Link& link;
  live::CalibrationCycle& cycle;
  live::AutoCalibration& automatic;
  live::ManualSends& sends;
};

// The calibration screen Frame11 with its parameters page Frame18, opened
// for the automatic calibration by "OTOMATIK AYAR". It shows what the
// calibration cycle and the automatic calibration report and turns the
// screen's buttons into their calls.
class CalibrationScreen : public live::CalibrationView {
 public:
  explicit CalibrationScreen(CalibrationScreenDeps deps);
  CalibrationScreen(const CalibrationScreen&) = delete;
  CalibrationScreen& operator=(const CalibrationScreen&) = delete;

  // The start every calibration mode shares: nothing an earlier screen left
  // pending is sent, the warning, the petrol check, both blocks read and the
  // ECU told a calibration follows. False when the
  // screen must not open (the fitter gave up, or the blocks could not be read).
  bool calibrationStart();
  // "OTOMATIK AYAR" and the wizard's finish: opens the screen for the
  // automatic calibration.
  void openAutomatic();

  // The screen was left after a calibration: the calibration file page opens.
  std::function<void(restore::Reason)> calibrationLeft;
  // The fitter clicked the screen's exit, before it is left: a page riding
  // on the screen settles what it still holds.
  Event<> exitClicked;

  // While the link is lost the readings are greyed; a good frame restores them.
  void dimReadings();
  void undimReadings();

  void engineOff() override;
  void showReading(const live::CalibrationReading& r, std::uint8_t DisplayPhase,
                   bool manualRunning) override;
  void showFuel(bool gas) override;
  void showError(const calibration::ErrorReading& e) override;
  void showGainOffset(double gain, double offsetMs) override;
  void showChange(std::optional<double> percent) override;
  void switchDone() override;
  void status(int entry, live::StatusLook look) override;
  void phase(live::PhaseFrame frame, live::PhaseLook look) override;
  void buttons(const live::PhaseButtons& b) override;
  void progress(std::optional<int> value) override;
  void cylindersShown(bool shown) override;
  void cylinderColours(std::uint8_t boxes, bool gas) override;
  void showPetrolPoint(live::Half half, const calibration::PetrolPoint& p) override;
  void showModel(const calibration::MapModel& m) override;
  void showIdleTimes(double bank1, double bank2) override;
  void clearResults() override;

 private:
  void otomayar();
  void setUpAutomatic();
  void switchFuel();
  void leave();

  CalibrationScreenDeps d_;
  OpeningGuard opening_;
  StaleValues stale_;
  // What a calibration left behind came from, for the restore point before its save.
  restore::Reason reason_ = restore::Reason::ManualCalibration;
};

}  // namespace pages
