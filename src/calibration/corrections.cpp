/*
 * Applies the offset and gain correction laws as pure functions. Each takes the counters and
 * values by value and returns updated copies in CorrectionResult, so the caller must keep r.state
 * and r.values. The counter advances on every call, even when no error is known.
 */
#include "calibration/corrections.h"

#include <cmath>

#include "calibration/limits.h"
#include "calibration/pivot.h"
#include "calibration/safe_arithmetic.h"
#include "calibration/value_frame.h"
#include "common/numeric.h"

namespace calibration {

namespace {

// The box shows half the relative change.
constexpr double kChangeScale = 50;

// Counts the frame; true when a correction is due (the counter starts again).
bool due(CorrectionState& state, const ControllerValues& controller) {
  // With CorrectionInterval 30, the 30th call returns true and resets the counter; an interval of
  // 0 or 1 makes every call due.
  if (++state.CorrectionCounter < controller.CorrectionInterval) return false;
  state.CorrectionCounter = 0;
  return true;
}

std::optional<double> changePercent(double change, double before) {
  const auto q = quotient(change, before);
  if (!q) return std::nullopt;
  return numeric::round(*q * kChangeScale);
}

}  // namespace

CorrectionResult offsetCorrection(CorrectionState state, GainOffset values,
                                  std::optional<double> PetrolTimeError,
                                  const ControllerValues& controller, double OffsetBefore) {
  CorrectionResult r;
  r.state = state;
  r.values = values;
  if (!due(r.state, controller) || !PetrolTimeError) return r;
  double step = *PetrolTimeError;
  // The first two corrections use the full error, while EarlyCorrections counts 0 to 1 to 2; from
  // the third on, the error is scaled by Kp.
  if (r.state.EarlyCorrections > 1)
    step *= controller.Kp;
  else
    ++r.state.EarlyCorrections;
  const double offset = values.GasOffset + step;
  // A non-finite sum leaves the values unchanged, though the counter has already advanced.
  if (!std::isfinite(offset)) return r;
  r.values.GasOffset = limitOffset(offset);
  r.ChangePercent = changePercent(OffsetBefore - r.values.GasOffset, OffsetBefore);
  r.send = ValueFrames::Offset;
  return r;
}

CorrectionResult gainCorrection(CorrectionState state, GainOffset values,
                                std::optional<double> PetrolTimeError,
                                const ControllerValues& controller, double GainBefore,
                                double IdlePetrolTime, double IdleGasTime) {
  CorrectionResult r;
  r.state = state;
  r.values = values;
  if (!due(r.state, controller) || !PetrolTimeError) return r;
  // Kp 0.7, error 0.5 and gain 1.0 give (1 - 0.14) x 1.0 = 0.86; unlike the offset law, this one
  // always uses Kp.
  const double gain = (1 - controller.Kp * *PetrolTimeError * 0.4) * values.GasGain;
  r.values.GasGain = limitGain(gain);
  const double offset = pivotOffset(IdlePetrolTime, IdleGasTime, r.values.GasGain);
  // The offset follows the new gain through the idle pivot; a non-finite pivot keeps the old
  // offset.
  if (std::isfinite(offset)) r.values.GasOffset = limitAutomaticOffset(offset);
  // Gain 1.1 against GainBefore 1.0 shows (0.1 / 1.0) x 50 = 5.
  r.ChangePercent = changePercent(r.values.GasGain - GainBefore, GainBefore);
  r.send = ValueFrames::GainThenOffset;
  return r;
}

}  // namespace calibration
