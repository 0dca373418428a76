/*
 * Keeps a fixed array of gas-frame samples as a window whose length is the DataCount passed with
 * each push. push writes at RingIndex and wraps; averages reads the first filledFor slots once the
 * ring has wrapped, or the first RingIndex slots before that. A new DataCount or emptyRing
 * restarts the window at slot 0.
 */
#include "calibration/sample_ring.h"

#include <cmath>

namespace calibration {

bool isDataCount(double DataCount) {
  // NaN fails every comparison and is rejected; the trunc test rejects fractions such as 2.5.
  return DataCount >= 1 && DataCount <= kRingSlots && std::trunc(DataCount) == DataCount;
}

void emptyRing(SampleRing& ring) {
  // Old samples stay in the array, but averages cannot reach them because n becomes RingIndex,
  // which is 0.
  ring.RingIndex = 0;
  ring.RingFull = false;
}

bool push(SampleRing& ring, const RingSample& sample, double DataCount) {
  if (!isDataCount(DataCount)) return false;
  const int count = static_cast<int>(DataCount);
  // Example: the ring holds samples for 10 and a push comes with 20; the ring is emptied and the
  // window restarts at slot 0 for 20.
  if (count != ring.filledFor) {
    emptyRing(ring);
    ring.filledFor = count;
  }
  ring.samples[ring.RingIndex] = sample;
  // Wrap at >= so that no index beyond the window can survive.
  if (++ring.RingIndex >= count) {
    ring.RingIndex = 0;
    ring.RingFull = true;
  }
  return true;
}

std::optional<RingAverages> averages(const SampleRing& ring) {
  // Example: with a count of 4, after 6 pushes RingFull is true and n is 4; after 3 pushes n is 3.
  const int n = ring.RingFull ? ring.filledFor : ring.RingIndex;
  if (n <= 0) return std::nullopt;
  RingAverages sum;
  for (int i = 0; i < n; ++i) {
    sum.AvgMap += ring.samples[i].MapMbar;
    sum.AvgPetrolTime += ring.samples[i].PetrolTimeMs;
    sum.AvgRpm += ring.samples[i].EngineRpm;
  }
  return RingAverages{sum.AvgMap / n, sum.AvgPetrolTime / n, sum.AvgRpm / n};
}

}  // namespace calibration
