#pragma once

#include <array>
#include <optional>

// The ring of the last gas frames whose means feed the petrol-time model.
namespace calibration {

inline constexpr int kRingSlots = 100;

struct RingSample {
  double MapMbar = 0;
  double PetrolTimeMs = 0;
  double EngineRpm = 0;
  double BatteryVolts = 0;
};

struct RingAverages {
  double AvgMap = 0;
  double AvgPetrolTime = 0;
  double AvgRpm = 0;
};

struct SampleRing {
  std::array<RingSample, kRingSlots> samples{};
  int RingIndex = 0;      // next slot
  bool RingFull = false;  // the ring has wrapped
  int filledFor = 0;      // the DataCount the present contents were gathered for
};

// A DataCount the ring can hold: a whole number 1 to 100.
bool isDataCount(double DataCount);

// Forgets the contents (petrol frame, opening, leaving): the next mean covers
// only samples stored after this.
void emptyRing(SampleRing& ring);

// Stores one gas frame. A DataCount other than the one the contents were
// gathered for empties the ring first, so a mean never mixes slots of an older
// window. A DataCount the ring cannot hold stores nothing and returns false.
bool push(SampleRing& ring, const RingSample& sample, double DataCount);

// Means of the samples in the window; nothing while the ring is empty.
std::optional<RingAverages> averages(const SampleRing& ring);

}  // namespace calibration
