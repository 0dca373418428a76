/*
 * Keeps the manual calibration's 20-slot window of MAP and both petrol times and averages it;
 * store writes at a shared index that wraps back to 0 after the last slot.
 */
#include "calibration/manual_window.h"

#include <numeric>

#include "common/numeric.h"

namespace calibration {

namespace {

double mean(const std::array<double, kManualSlots>& slots) {
  // Always divides by all 20 slots, so slots not written since construction count as zero.
  return std::accumulate(slots.begin(), slots.end(), 0.0) / kManualSlots;
}

}  // namespace

bool store(ManualWindow& w, double mapMbar, double petrolTimeMs, double petrolTime2Ms) {
  w.map[w.ManualIndex] = mapMbar;
  w.time[w.ManualIndex] = petrolTimeMs;
  w.time2[w.ManualIndex] = petrolTime2Ms;
  if (++w.ManualIndex < kManualSlots) return false;
  w.ManualIndex = 0;
  return true;
}

ManualMeans means(const ManualWindow& w) {
  return {numeric::round(mean(w.map)), numeric::round(mean(w.time), 2),
          numeric::round(mean(w.time2), 2)};
}

}  // namespace calibration
