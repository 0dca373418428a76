/*
 * Tests the rolling sample window, the petrol time model that reads its averages, and the error
 * band that judges the gap. push stores a sample in the ring sized by DataCount, and averages
 * yields nothing until a sample is there. modelPetrolTime predicts the petrol time from the ring
 * averages, and readError compares that prediction with the measured petrol time and gives a
 * Verdict. Both verdict helpers are checked against the same 4 % band.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calibration/error_band.h"
#include "calibration/petrol_model.h"
#include "calibration/sample_ring.h"

using namespace calibration;

namespace {

// Fields are MAP, petrol time, rpm and battery; only MAP varies in these tests.
RingSample sample(double map, double petrolTime = 3, double rpm = 800) {
  return {map, petrolTime, rpm, 13.5};
}

void pushMaps(SampleRing& ring, int first, int last, double DataCount) {
  for (int map = first; map <= last; ++map) ASSERT_TRUE(push(ring, sample(map), DataCount));
}

}  // namespace

// RingIndex is the next slot to write, so after 21 pushes into 20 slots it has wrapped to 1.
TEST(SampleRing, AveragesGrowToTheWindowThenSlide) {
  SampleRing ring;
  EXPECT_FALSE(averages(ring));
  pushMaps(ring, 1, 5, 20);
  EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, 3);  // 1..5
  pushMaps(ring, 6, 21, 20);
  EXPECT_TRUE(ring.RingFull);
  EXPECT_EQ(ring.RingIndex, 1);
  // Slot 0 now holds 21: the last 20 samples, 2..21.
  EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, 11.5);
}

TEST(SampleRing, APetrolFrameEmptiesTheRing) {
  SampleRing ring;
  pushMaps(ring, 1, 25, 20);
  emptyRing(ring);
  EXPECT_FALSE(averages(ring));
  pushMaps(ring, 100, 100, 20);
  EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, 100);
}

// Whatever the change, the 12 earlier samples are dropped, so only 500 and 700 are averaged and
// RingIndex stays inside the new window.
TEST(SampleRing, AChangedDataCountStartsAFreshWindow) {
  struct Case {
    const char* what;
    double newCount;
    double expectedMean;  // after pushing 500 and 700 with the new count
  };
  for (const Case& c : {Case{"lowered mid-ring", 5, 600}, Case{"raised on a full ring", 100, 600},
                        Case{"lowered to the index", 12, 600}}) {
    SampleRing ring;
    pushMaps(ring, 1, 12, 20);
    pushMaps(ring, 500, 500, c.newCount);
    pushMaps(ring, 700, 700, c.newCount);
    EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, c.expectedMean) << c.what;
    EXPECT_LT(ring.RingIndex, c.newCount) << c.what;
  }
}

// A refused count leaves the ring as it was and push returns false. A count of 1 keeps only the
// latest sample and is full at once.
TEST(SampleRing, OnlyWholeCountsFromOneToAHundredAreUsed) {
  for (double count : {0.0, -3.0, 12.5, 101.0, std::nan("")}) {
    SampleRing ring;
    pushMaps(ring, 1, 3, 20);
    EXPECT_FALSE(push(ring, sample(900), count)) << count;
    EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, 2) << count;  // contents untouched
  }
  SampleRing ring;
  pushMaps(ring, 7, 9, 1);
  EXPECT_DOUBLE_EQ(averages(ring)->AvgMap, 9);
  EXPECT_TRUE(ring.RingFull);
}

// Prediction = Omap + Kmap x AvgMap x (AvgRpm + constant) / (0.8e3 + constant). A frame at 1500
// rpm or more swaps the given constant for 10000, so 1499 rpm is the last speed that uses 5000.
TEST(PetrolModel, FromFifteenHundredRpmTheSpeedConstantIsTenThousand) {
  const PetrolModel model{0.008, 0.2, 800};
  const RingAverages avg{400, 3.5, 1600};
  struct Case {
    double frameRpm, speedConstant, expected;
  };
  for (const Case& c : {Case{1499, 10000, 0.2 + 0.008 * 400 * 11600 / 10800},
                        Case{1499, 5000, 0.2 + 0.008 * 400 * 6600 / 5800},
                        Case{1500, 5000, 0.2 + 0.008 * 400 * 11600 / 10800},
                        Case{3000, 10000, 0.2 + 0.008 * 400 * 11600 / 10800}})
    EXPECT_DOUBLE_EQ(*modelPetrolTime(model, avg, c.frameRpm, c.speedConstant), c.expected)
        << c.frameRpm << " rpm, constant " << c.speedConstant;
}

// The denominator is 800 + (-800) = 0, so no prediction is returned.
TEST(PetrolModel, AZeroSpeedDenominatorGivesNoPrediction) {
  // SpeedConstant typed as -800 with UnloadedRpm 800.
  EXPECT_FALSE(modelPetrolTime({0.008, 0.2, 800}, {400, 3, 900}, 900, -800));
}

TEST(ErrorBand, ReadingsAndVerdicts) {
  struct Case {
    const char* what;
    std::optional<double> model;
    double avgPetrolTime;
    std::optional<double> error, percent;
    Verdict verdict;
    std::optional<int> message;
  };
  // Error = model - actual and percent = error / model x 100 to two decimals, with 4 % as the band
  // limit. A positive error beyond the band means less petrol on gas, and a negative one means
  // more. A zero model or a non-finite time yields the Invalid verdict and no message.
  const Case cases[] = {
      {"exactly +threshold is inside", 2.5, 2.4, 0.1, 4.0, Verdict::InBand, 27},
      {"exactly -threshold is inside", 2.5, 2.6, -0.1, -4.0, Verdict::InBand, 27},
      {"less petrol on gas", 2.5, 2.3, 0.2, 8.0, Verdict::LessPetrol, 26},
      {"more petrol on gas", 2.5, 2.7, -0.2, -8.0, Verdict::MorePetrol, 25},
      {"percent rounded to 2 decimals", 3.0, 2.99, 0.01, 0.33, Verdict::InBand, 27},
      {"zero model: error but no percent", 0.0, 2.0, -2.0, std::nullopt, Verdict::Invalid,
       std::nullopt},
      {"no model", std::nullopt, 2.0, std::nullopt, std::nullopt, Verdict::Invalid, std::nullopt},
      {"infinite actual time", 2.5, std::numeric_limits<double>::infinity(), std::nullopt,
       std::nullopt, Verdict::Invalid, std::nullopt},
  };
  for (const Case& c : cases) {
    const ErrorReading r = readError(c.model, c.avgPetrolTime, 4);
    ASSERT_EQ(r.PetrolTimeError.has_value(), c.error.has_value()) << c.what;
    if (c.error) {
      EXPECT_NEAR(*r.PetrolTimeError, *c.error, 1e-12) << c.what;
    }
    EXPECT_EQ(r.ErrorPercent, c.percent) << c.what;
    EXPECT_EQ(r.verdict, c.verdict) << c.what;
    EXPECT_EQ(verdictMessage(r.verdict), c.message) << c.what;
    EXPECT_EQ(inBand(r.verdict), c.verdict == Verdict::InBand) << c.what;
  }
}

// Bank errors carry the opposite sign to the model error, so a positive 4.01 means more petrol,
// and exactly 4 is still inside the band.
TEST(ErrorBand, ManualBankErrorsHaveTheOppositeSign) {
  struct Case {
    std::optional<double> bankError;
    Verdict verdict;
  };
  for (const Case& c : {Case{4.01, Verdict::MorePetrol}, Case{-4.01, Verdict::LessPetrol},
                        Case{4.0, Verdict::InBand}, Case{std::nullopt, Verdict::Invalid}})
    EXPECT_EQ(manualVerdict(c.bankError, 4), c.verdict) << c.bankError.value_or(-999);
}
