/*
 * Computes the manual calibration's percent deviations of the window means from the petrol
 * reference, each rounded to 2 decimals and empty when the divisor is zero.
 */
#include "calibration/manual_deviation.h"

#include "calibration/safe_arithmetic.h"
#include "common/numeric.h"

namespace calibration {

namespace {

std::optional<double> percentOff(double value, double expected) {
  const auto q = quotient((value - expected) * 100, expected);
  if (!q) return std::nullopt;
  return numeric::round(*q, 2);
}

double expectedTime(double refTime, double refMap, double AvgMap, double Kmap) {
  // The reference's intercept refTime - refMap*Kmap plus the slope term: 4 ms at 400 mbar with
  // Kmap 0.01 and AvgMap 500 gives 5 + 0 = 5 ms.
  return Kmap * AvgMap + (refTime - refMap * Kmap);
}

}  // namespace

ManualDeviation manualDeviation(const PetrolReference& r, double AvgMap, double AvgPetrolTime,
                                double AvgPetrolTime2, double Kmap) {
  // Both banks use the one reference MAP; only the reference times differ.
  return {percentOff(AvgPetrolTime, expectedTime(r.PetrolRefTime, r.PetrolRefMap, AvgMap, Kmap)),
          percentOff(AvgPetrolTime2, expectedTime(r.PetrolRefTime2, r.PetrolRefMap, AvgMap, Kmap)),
          percentOff(AvgMap, r.PetrolRefMap)};
}

}  // namespace calibration
