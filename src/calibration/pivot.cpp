/*
 * Maps a petrol time to its gas-side time, and solves that relation for the pivot offset.
 */
#include "calibration/pivot.h"

namespace calibration {

double gasSideTime(double petrolTime, double offset, double gain) {
  return (petrolTime - offset) * gain;
}

double pivotOffset(double idlePetrolTime, double idleGasTime, double gain) {
  return idlePetrolTime - idleGasTime / gain;
}

}  // namespace calibration
