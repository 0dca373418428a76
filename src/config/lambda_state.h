#pragma once

#include <cstdint>

// State of the lambda page that the live cycle reads.
struct LambdaState {
  // Factor the live page applies to the shown RPM once a scaling button was used.
  float RpmScale = 1;
  std::uint8_t RpmScaleUsed = 0;
  // The OEM sensor's manifold counts and its reading in mV, kept per frame.
  double OemMapRaw = 0;
  double OemSensorMv = 0;
};
