/*
 * Collects petrol samples and gas-pass samples into fixed arrays, and averages them once full.
 * addSample and addPassFrame report when the array is complete, and phaseMeans or passAverages
 * then read every slot.
 */
#include "calibration/phase_samples.h"

#include "calibration/pivot.h"

namespace calibration {

bool addSample(PetrolPhase& phase, const PetrolPoint& sample) {
  // A full phase wraps back to slot 0, so a 101st sample starts a new round that overwrites the
  // old samples.
  if (phase.PhaseSampleCount >= kPetrolPhaseSamples) phase.PhaseSampleCount = 0;
  phase.samples[phase.PhaseSampleCount++] = sample;
  return phase.PhaseSampleCount == kPetrolPhaseSamples;
}

PetrolPoint phaseMeans(const PetrolPhase& phase) {
  PetrolPoint sum;
  for (const PetrolPoint& p : phase.samples) {
    sum.Map += p.Map;
    sum.PetrolTime += p.PetrolTime;
    sum.Battery += p.Battery;
    sum.Rpm += p.Rpm;
  }
  constexpr double n = kPetrolPhaseSamples;
  return {sum.Map / n, sum.PetrolTime / n, sum.Battery / n, sum.Rpm / n};
}

bool addPassFrame(GasPass& pass, std::optional<PassSample> inBand) {
  // A frame outside the band clears the count, so only consecutive frames fill a pass. A full pass
  // also restarts before it stores.
  if (!inBand || pass.PhaseSampleCount >= kGasPassSamples) {
    pass.PhaseSampleCount = 0;
    if (!inBand) return false;
  }
  pass.samples[pass.PhaseSampleCount++] = *inBand;
  return pass.PhaseSampleCount == kGasPassSamples;
}

PassAverages passAverages(const GasPass& pass, bool addError) {
  PassAverages sum;
  for (const PassSample& s : pass.samples) {
    sum.Gain += s.GasGain;
    sum.PetrolTime += s.AvgPetrolTime;
    sum.Offset += s.GasOffset;
    // The gas time is averaged frame by frame rather than taken from the mean gain and mean
    // offset, because (t - Q) x M is a product of varying values.
    sum.GasTime += gasSideTime(s.AvgPetrolTime, s.GasOffset, s.GasGain);
    sum.Error += s.PetrolTimeError;
  }
  constexpr double n = kGasPassSamples;
  PassAverages a{sum.Gain / n, sum.PetrolTime / n, sum.Offset / n, sum.GasTime / n, sum.Error / n};
  // Example: a mean offset of 1.0 ms with a mean error of 0.2 ms becomes 1.2 ms.
  if (addError) {
    a.Offset += a.Error;
    a.PetrolTime += a.Error;
  }
  return a;
}

}  // namespace calibration
