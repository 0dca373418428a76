/*
 * Tests the road-calibration helpers. They map a MAP/time point to pixels on the main and zoom
 * plots and test an rpm against a chosen window. startRoadRun turns CalibrationValues into a
 * RoadRun for bank 1 or bank 2. gainStep and offsetStep each return an optional stepped run, with
 * no value when the step would leave the manual range. replottedPetrolTime moves a recorded point
 * to the stepped values, and storeRoadRun writes the run back into its own bank.
 */
#include <gtest/gtest.h>

#include "calibration/road_map.h"

using namespace calibration;

namespace {

// Each bank gets different figures, so every test can tell which bank a run read from or wrote to.
CalibrationValues twoBanks() {
  CalibrationValues v;
  v.GasGain = 1.2;
  v.GasOffset = 0.4;
  v.IdlePetrolTime = 3;
  v.GasGain2 = 0.9;
  v.GasOffset2 = -0.3;
  v.IdlePetrolTime2 = 2.8;
  return v;
}

}  // namespace

TEST(RoadPlots, PixelPositionsOnBothPlots) {
  struct Case {
    double map, time;
    PlotPoint main, zoom;
  };
  // The expected pixels fit main x = (map - 100) / 2 and zoom x = (map - 100) * 0.8, taken from
  // the rounded map. They also fit main y = 404 - 20 * time and zoom y = 215 - 40 * time. The zoom
  // y is not clipped, so 10 ms gives -185.
  const Case cases[] = {
      {100, 0, {0, 404}, {0, 215}},   {1000, 10, {450, 204}, {720, -185}},
      {103, 2.5, {1, 354}, {2, 115}},  // (3)/2 drops the half; 2.4 rounds to 2
      {102.5, 1, {1, 384}, {2, 175}},  // 102.5 rounds to even 102
      {98.6, 1, {0, 384}, {-1, 175}},  // (-1)/2 drops toward zero
  };
  for (const Case& c : cases) {
    const PlotPoint m = mainPlotPoint(c.map, c.time);
    const PlotPoint z = zoomPlotPoint(c.map, c.time);
    EXPECT_DOUBLE_EQ(m.x, c.main.x) << c.map;
    EXPECT_DOUBLE_EQ(m.y, c.main.y) << c.map;
    EXPECT_DOUBLE_EQ(z.x, c.zoom.x) << c.map;
    EXPECT_DOUBLE_EQ(z.y, c.zoom.y) << c.map;
  }
}

TEST(RoadWindow, BoundsAreInside) {
  // Window 1 accepts 2500 to 3500 rpm with both ends included. Window 0 accepts 0 and 6000 alike.
  const RpmWindow narrow = rpmWindowOf(1);
  struct Case {
    double rpm;
    bool inside;
  };
  for (const Case& c : {Case{2500, true}, Case{3500, true}, Case{2499, false}, Case{3501, false}})
    EXPECT_EQ(inWindow(narrow, c.rpm), c.inside) << c.rpm;
  EXPECT_TRUE(inWindow(rpmWindowOf(0), 6000));
  EXPECT_TRUE(inWindow(rpmWindowOf(0), 0));
}

TEST(RoadRun, StartsOnBank1UnlessBank2IsChosen) {
  // Any bank other than 2 falls back to bank 1, including 0 and 3. The idle gas time is
  // (IdlePetrolTime - GasOffset) * GasGain = (3 - 0.4) * 1.2 = 3.12.
  for (int bank : {0, 1, 3}) {
    const RoadRun run = startRoadRun(twoBanks(), bank);
    EXPECT_EQ(run.bank, 1);
    EXPECT_EQ(run.MapGain, 1.2);
    EXPECT_DOUBLE_EQ(run.MapIdleGasTime, (3 - 0.4) * 1.2);
  }
  const RoadRun run = startRoadRun(twoBanks(), 2);
  EXPECT_EQ(run.MapGain, 0.9);
  EXPECT_EQ(run.MapOffset, -0.3);
  EXPECT_EQ(run.MapIdleTime, 2.8);
}

// A gain step of 0.01 (1.2 to 1.21) keeps the idle gas time of 3.12 fixed by moving the offset to
// 3 - 3.12 / 1.21. Stepping back down restores the offset 0.4 and the step count 0.
TEST(RoadSteps, GainStepsTurnAboutTheIdlePivot) {
  const RoadRun run = startRoadRun(twoBanks(), 1);
  const auto up = gainStep(run, true);
  ASSERT_TRUE(up);
  EXPECT_DOUBLE_EQ(up->MapGain, 1.21);
  EXPECT_DOUBLE_EQ(up->MapOffset, 3 - 3.12 / 1.21);
  EXPECT_EQ(up->gainSteps, 1);
  const auto down = gainStep(*up, false);
  EXPECT_NEAR(down->MapOffset, 0.4, 1e-12);
  EXPECT_EQ(down->gainSteps, 0);
}

TEST(RoadSteps, StepsLeavingTheManualRangeAreRefused) {
  struct Case {
    const char* what;
    double gain, offset, idle;
    bool gainUp, gainDown, leaner, richer;
  };
  // The cases bound the gain to 0.10 to 3.95 and the offset to -6 to 6. A gain step can be refused
  // through the offset it drags along. At offset -6 and idle 3, gain down gives 3 - 9 / 0.99 =
  // -6.09. At offset 6 and idle 7, gain up gives 7 - 1 / 1.01 = 6.0099.
  const Case cases[] = {
      {"gain at 3.95", 3.95, 0.5, 3, false, true, true, true},
      {"gain at 3.94 may reach 3.95", 3.94, 0.5, 3, true, true, true, true},
      {"gain at 0.10", 0.10, 0.5, 3, true, false, true, true},
      {"offset at -6", 1, -6, 3, true, false, false, true},
      {"offset at 6", 1, 6, 7, false, true, true, false},
  };
  for (const Case& c : cases) {
    CalibrationValues v;
    v.GasGain = c.gain;
    v.GasOffset = c.offset;
    v.IdlePetrolTime = c.idle;
    const RoadRun run = startRoadRun(v, 1);
    EXPECT_EQ(gainStep(run, true).has_value(), c.gainUp) << c.what;
    EXPECT_EQ(gainStep(run, false).has_value(), c.gainDown) << c.what;
    EXPECT_EQ(offsetStep(run, true).has_value(), c.leaner) << c.what;
    EXPECT_EQ(offsetStep(run, false).has_value(), c.richer) << c.what;
  }
}

// A leaner step lowers the offset by 0.05 and recomputes the pivot from it. The following gain
// step turns about that new pivot, (3 - 0.35) * 1.2, not the old 3.12.
TEST(RoadSteps, OffsetStepsMoveThePivot) {
  const auto leaner = offsetStep(startRoadRun(twoBanks(), 1), true);
  ASSERT_TRUE(leaner);
  EXPECT_DOUBLE_EQ(leaner->MapOffset, 0.35);
  EXPECT_EQ(leaner->offsetSteps, 1);
  EXPECT_DOUBLE_EQ(leaner->MapIdleGasTime, (3 - 0.35) * 1.2);
  const auto up = gainStep(*leaner, true);
  EXPECT_DOUBLE_EQ(up->MapOffset, 3 - (3 - 0.35) * 1.2 / 1.21);
}

// The replotted petrol time keeps the point's gas time unchanged across both steps.
// Default-constructed values give no replotted time at all.
TEST(RoadReplot, GasPointsMoveToTheNewValuesOfTheirBank) {
  for (int bank : {1, 2}) {
    const RoadRun run = startRoadRun(twoBanks(), bank);
    EXPECT_DOUBLE_EQ(*replottedPetrolTime(run, 4.0), 4.0) << "no step, bank " << bank;
    const RoadRun stepped = *offsetStep(*gainStep(run, true), false);
    const double y = *replottedPetrolTime(stepped, 4.0);
    // The gas time the point was recorded with stays the same.
    EXPECT_NEAR((y - stepped.MapOffset) * stepped.MapGain, (4.0 - run.MapOffset) * run.MapGain,
                1e-12)
        << bank;
  }
  CalibrationValues zero;
  EXPECT_FALSE(replottedPetrolTime(startRoadRun(zero, 1), 4.0));
}

// Storing bank 1 also copies gain and offset into RefGain/RefOffset and leaves bank 2 alone.
// Storing bank 2 touches neither bank 1 nor RefGain, which stays at the 0 twoBanks left it.
TEST(RoadRun, LeavingStoresTheRunInItsBank) {
  const RoadRun bank1 = *gainStep(startRoadRun(twoBanks(), 1), true);
  const CalibrationValues one = storeRoadRun(twoBanks(), bank1);
  EXPECT_EQ(one.GasGain, bank1.MapGain);
  EXPECT_EQ(one.RefGain, bank1.MapGain);
  EXPECT_EQ(one.RefOffset, bank1.MapOffset);
  EXPECT_EQ(one.GasGain2, 0.9);

  const RoadRun bank2 = *gainStep(startRoadRun(twoBanks(), 2), false);
  const CalibrationValues two = storeRoadRun(twoBanks(), bank2);
  EXPECT_EQ(two.GasGain2, bank2.MapGain);
  EXPECT_EQ(two.GasOffset2, bank2.MapOffset);
  EXPECT_EQ(two.GasGain, 1.2);
  EXPECT_EQ(two.RefGain, 0);
}
