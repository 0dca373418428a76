#pragma once

#include <array>

// The manual calibration's window over the last 20 frames: MAP and the petrol
// time of each bank.
namespace calibration {

inline constexpr int kManualSlots = 20;

struct ManualWindow {
  std::array<double, kManualSlots> map{};
  std::array<double, kManualSlots> time{};
  std::array<double, kManualSlots> time2{};
  int ManualIndex = 0;  // next slot
};

struct ManualMeans {
  double AvgMap = 0;          // whole mbar
  double AvgPetrolTime = 0;   // ms, 2 decimals
  double AvgPetrolTime2 = 0;  // ms, 2 decimals
};

// Stores one frame in the next slot; true when that was the last slot (the
// window has just been filled and starts again at slot 0).
bool store(ManualWindow& window, double mapMbar, double petrolTimeMs, double petrolTime2Ms);

// Means over all 20 slots, whatever they hold: the window is not emptied
// between visits.
ManualMeans means(const ManualWindow& window);

}  // namespace calibration
