#pragma once

#include <optional>

// How far the manual calibration's window on gas lies from the reference
// taken on petrol.
namespace calibration {

// The window means of the last frame on petrol.
struct PetrolReference {
  double PetrolRefTime = 0;
  double PetrolRefTime2 = 0;
  double PetrolRefMap = 0;
};

// Percent deviations, rounded to 2 decimals; empty where the divisor is 0
// (the box shows "-----").
struct ManualDeviation {
  std::optional<double> BankError;
  std::optional<double> BankError2;
  std::optional<double> MapError;
};

// The petrol time expected at the present MAP is the reference moved along
// the model's slope Kmap.
ManualDeviation manualDeviation(const PetrolReference& reference, double AvgMap,
                                double AvgPetrolTime, double AvgPetrolTime2, double Kmap);

}  // namespace calibration
