#pragma once

#include <cstdint>
#include <optional>

#include "calibration/controller_values.h"

// The two correction laws of the automatic calibration, as pure steps run on
// every calibration frame while a correction is switched on.
namespace calibration {

struct CorrectionState {
  std::uint8_t CorrectionCounter = 0;  // frames since the last correction
  std::uint8_t EarlyCorrections = 0;   // offset corrections made with gain 1
};

struct GainOffset {
  double GasGain = 0;
  double GasOffset = 0;  // ms
};

enum class ValueFrames {
  None,
  Offset,          // the offset frame after this frame
  GainThenOffset,  // the gain frame after this frame, the offset after the next
};

struct CorrectionResult {
  CorrectionState state;
  GainOffset values;
  ValueFrames send = ValueFrames::None;
  // The change percent box, whole percent, when a correction was made; empty
  // when its divisor was 0 (the box shows "-----").
  std::optional<double> ChangePercent;
};

// Offset correction: every CorrectionInterval frames Q += error (the first two
// times after an opening) or Kp x error. A missing error changes and sends
// nothing. Q is limited to what its word carries.
CorrectionResult offsetCorrection(CorrectionState state, GainOffset values,
                                  std::optional<double> PetrolTimeError,
                                  const ControllerValues& controller, double OffsetBefore);

// Gain correction: every CorrectionInterval frames M = (1 - Kp x error x 0.4) x M,
// limited to 0.1 to 3.95, and Q moved about the idle pivot, limited to ±10 ms.
CorrectionResult gainCorrection(CorrectionState state, GainOffset values,
                                std::optional<double> PetrolTimeError,
                                const ControllerValues& controller, double GainBefore,
                                double IdlePetrolTime, double IdleGasTime);

}  // namespace calibration
