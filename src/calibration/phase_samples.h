#pragma once

#include <array>
#include <optional>

#include "calibration/model_fit.h"
#include "calibration/petrol_point.h"

// The samples an automatic phase collects: 100 petrol frames at idle, or 40
// consecutive in-band frames of a gas pass.
namespace calibration {

inline constexpr int kPetrolPhaseSamples = 100;
inline constexpr int kGasPassSamples = 40;

// The count starts at 0 at every phase start (both halves) and after every
// rejected frame.
struct PetrolPhase {
  std::array<PetrolPoint, kPetrolPhaseSamples> samples{};
  int PhaseSampleCount = 0;
};

// Stores an accepted petrol frame; true when the phase has its 100 samples.
bool addSample(PetrolPhase& phase, const PetrolPoint& sample);

// The means over the 100 samples: the phase's petrol point.
PetrolPoint phaseMeans(const PetrolPhase& phase);

struct PassSample {
  double PetrolTimeError = 0;
  double GasGain = 0;
  double GasOffset = 0;
  double AvgPetrolTime = 0;
};

struct GasPass {
  std::array<PassSample, kGasPassSamples> samples{};
  int PhaseSampleCount = 0;
};

// Stores a frame inside the band, or starts the count again for one outside
// it (an empty sample); true when the pass has 40 consecutive frames.
bool addPassFrame(GasPass& pass, std::optional<PassSample> inBand);

// The means of the pass. With `addError` (the unloaded half) the mean error
// is added to the mean offset and the mean petrol time.
PassAverages passAverages(const GasPass& pass, bool addError);

}  // namespace calibration
