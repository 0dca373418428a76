#pragma once

#include <cstdint>

#include "config/lambda_options.h"

// State of the lambda page that the live cycle reads.
struct LambdaState {
  // Factor the live page applies to the shown RPM once a scaling button was used.
  float RpmScale = 1;
  std::uint8_t RpmScaleUsed = 0;
  // The RPM scaling the ECU works with: as last read from or written to it.
  config::RpmScaling EcuRpmScaling;
  // The OEM sensor's manifold counts and its reading in mV, kept per frame.
  double OemMapRaw = 0;
  double OemSensorMv = 0;
  // The next step of the OEM calibration (0, 1, 2) and the counts taken at
  // idle (step 1) and with the engine stopped (step 2).
  std::uint8_t LambdaCalStep = 0;
  double OemMapIdleRaw = 0;
  double OemMapStopRaw = 0;
  // 1 from choosing "OEM" until a calibration succeeds or another option is
  // chosen: the page cannot be left meanwhile.
  std::uint8_t OemCalibrationPending = 0;
};
