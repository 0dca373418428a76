#pragma once

#include <cstdint>
#include <optional>

#include "calibration/model_fit.h"
#include "calibration/petrol_model.h"
#include "calibration/petrol_point.h"
#include "live/calibration_decode.h"

// What the calibration stream and the automatic calibration have to show.
// They paint nothing: the calibration screen implements this. Every call
// does nothing here, so a stream without a screen still runs.
namespace live {

enum class Half { Unloaded, Loaded };

// The four phase frames of the automatic calibration.
enum class PhaseFrame { UnloadedPetrol, LoadedPetrol, UnloadedGas, LoadedGas };
enum class PhaseLook {
  Waiting,   // not started: no colour, no "OK"
  Running,   // yellow
  Rejected,  // the last frame did not count: light red
  Done,      // light green with "OK"
};

enum class StatusLook {
  Plain,      // white
  Alarm,      // light red
  Measuring,  // on light blue
};

// Which half button is usable after a change of the phase buttons.
enum class HalfButtons { Keep, Neither, Unloaded, Loaded };

struct PhaseButtons {
  bool start = false;  // "BAŞLA"
  bool stop = false;   // "DURDUR"
  HalfButtons half = HalfButtons::Keep;
};

class CalibrationView {
 public:
  virtual ~CalibrationView() = default;

  // The cycle, per frame.
  virtual void engineOff() {}
  // `manualRunning`: the manual calibration shows its own means in the time
  // and MAP boxes.
  virtual void showReading(const CalibrationReading&, std::uint8_t /*DisplayPhase*/,
                           bool /*manualRunning*/) {}
  virtual void showFuel(bool /*gas*/) {}
  virtual void showError(const calibration::ErrorReading&) {}
  virtual void showGainOffset(double /*gain*/, double /*offsetMs*/) {}
  // Whole percent; nothing when it has no divisor.
  virtual void showChange(std::optional<double>) {}
  // All cylinders were switched: the switch buttons work again.
  virtual void switchDone() {}

  // The automatic calibration.
  virtual void status(int /*entry*/, StatusLook) {}
  virtual void phase(PhaseFrame, PhaseLook) {}
  virtual void buttons(const PhaseButtons&) {}
  // Samples of a petrol phase (0 to 100); nothing hides the bar.
  virtual void progress(std::optional<int>) {}
  virtual void cylindersShown(bool) {}
  // Boxes (bit 0: cylinder 1) turn green (on gas) or red.
  virtual void cylinderColours(std::uint8_t /*boxes*/, bool /*gas*/) {}
  virtual void showPetrolPoint(Half, const calibration::PetrolPoint&) {}
  virtual void showModel(const calibration::MapModel&) {}
  virtual void showIdleTimes(double /*bank1*/, double /*bank2*/) {}
  // Empties the error, verdict and change boxes.
  virtual void clearResults() {}
};

}  // namespace live
