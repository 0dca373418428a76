#pragma once

#include <cstdint>

#include "calibration/corrections.h"
#include "calibration/petrol_model.h"
#include "calibration/petrol_point.h"
#include "calibration/phase_samples.h"
#include "calibration/sample_ring.h"

// What the calibration stream keeps between frames: the cycle's flags, the
// ring and the corrections, and the progress of the automatic calibration.
struct CalibrationState {
  enum Correction : std::uint8_t { NoCorrection = 0, OffsetCorrection = 1, GainCorrection = 2 };

  // Counts frames 1, 2, 3, 0, ...; most boxes refresh only at 0.
  std::uint8_t DisplayPhase = 0;
  // Every frame counts as a gas frame, whatever the petrol flag says.
  std::uint8_t GasForced = 0;
  // Something was calibrated since the screen opened.
  std::uint8_t CalibrationChanged = 0;

  // Gas frames feed the ring and the error.
  std::uint8_t AveragingOn = 0;
  std::uint8_t CorrectionMode = NoCorrection;
  // The offset frame goes out with the next frame.
  std::uint8_t OffsetSendPending = 0;
  calibration::SampleRing ring;
  calibration::CorrectionState correction;
  double GainBefore = 0;
  double OffsetBefore = 0;
  // The last gas frame's error and ring mean.
  calibration::ErrorReading error;
  double AvgPetrolTime = 0;

  // Automatic calibration.
  calibration::PetrolPhase petrolPhase;
  calibration::GasPass pass;
  calibration::PetrolPoint unloaded;
  calibration::PetrolPoint loaded;
  std::uint8_t StepCounter = 0;
  std::uint8_t RepeatCounter = 0;
  std::uint8_t PassCounter = 0;
  // Consecutive frames of a pass without its banks on gas.
  std::uint8_t FramesWithoutGas = 0;
  float FollowTask = 0;
};
