/*
 * Checks the MAP model fits, the end-of-half updates to the calibration values, the frame
 * conditions of each phase and the sample counting behind them. denen3 refits from the unloaded
 * point alone, and denen from an unloaded and a loaded point. Any fit that fails one of its checks
 * returns the old model together with a FitFailure. endUnloadedHalf limits the averaged gain and
 * offset and copies them into the reference and into both banks, and endLoadedHalf copies bank 1
 * into bank 2. The phase checks return the message of the first failing condition, and the sample
 * helpers report when a phase or gas pass has enough frames.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calibration/model_fit.h"
#include "calibration/phase_checks.h"
#include "calibration/phase_samples.h"

using namespace calibration;

namespace {

// Kmap 0.01, Omap 0.25, MapSlope 100, MapIntercept -50; the fit and failure tests compare against
// these.
const MapModel kOld{0.01, 0.25, 100, -50};

}  // namespace

// Only Omap and MapIntercept move: Omap = 3.0 - 0.01 x 350 and MapIntercept = 350 - 3.0 x MapSlope
// / 10.
TEST(ModelFit, Denen3MovesTheModelThroughTheUnloadedPoint) {
  const ModelFit fit = denen3(kOld, {350, 3.0, 13.5, 800});
  ASSERT_TRUE(fit.accepted());
  EXPECT_DOUBLE_EQ(fit.model.Kmap, 0.01);
  EXPECT_DOUBLE_EQ(fit.model.Omap, 3.0 - 3.5);
  EXPECT_DOUBLE_EQ(fit.model.MapSlope, 100);
  EXPECT_DOUBLE_EQ(fit.model.MapIntercept, 320);  // 350 - 3 x 10
  // An Omap below the word's -32.768 ms is refused.
  const ModelFit far = denen3({0.1, 0, 100, 0}, {1000, 3, 13.5, 800});
  EXPECT_EQ(far.failure, FitFailure::OutOfWord);
  EXPECT_DOUBLE_EQ(far.model.Omap, 0);
}

// Kmap = (3.42 - 3.0) / (402.5 - 350) = 0.008 and Omap = 3.0 - 0.008 x 350 = 0.2. MapSlope is the
// inverse slope, 52.5 / 0.42 = 125, stored times ten, and MapIntercept = 350 - 3.0 x 125 = -25.
TEST(ModelFit, DenenWithEqualSpeedsIsTheStraightLineThroughBothPoints) {
  const ModelFit fit = denen(kOld, {350, 3.0, 13.5, 800}, {402.5, 3.42, 13.4, 800}, 10000);
  ASSERT_TRUE(fit.accepted());
  EXPECT_NEAR(fit.model.Kmap, 0.0080, 1e-12);
  EXPECT_NEAR(fit.model.Omap, 0.200, 1e-12);
  EXPECT_DOUBLE_EQ(fit.model.MapSlope, 1250);  // 125 mbar per ms
  EXPECT_DOUBLE_EQ(fit.model.MapIntercept, -25);
}

// The loaded MAP is scaled by (loaded rpm + speed constant) / (unloaded rpm + speed constant)
// before the line is drawn, so both points sit exactly on the fitted model.
TEST(ModelFit, DenenWithDifferentSpeedsPassesThroughBothPoints) {
  const PetrolPoint unloaded{350, 3.0, 13.5, 800};
  const PetrolPoint loaded{420, 3.6, 13.4, 1000};
  const double sc = 5000;
  const ModelFit fit = denen(kOld, unloaded, loaded, sc);
  ASSERT_TRUE(fit.accepted());
  const MapModel& m = fit.model;
  EXPECT_NEAR(m.Omap + m.Kmap * unloaded.Map, unloaded.PetrolTime, 1e-12);
  EXPECT_NEAR(m.Omap + m.Kmap * loaded.Map * (loaded.Rpm + sc) / (unloaded.Rpm + sc),
              loaded.PetrolTime, 1e-12);
}

TEST(ModelFit, DenenKeepsTheOldModelWhenTheFitIsUnsound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    PetrolPoint unloaded, loaded;
    double speedConstant;
    FitFailure failure;
  };
  // A NaN petrol time also counts as not rising. A speed constant of -800 zeroes the scaling
  // denominator at 800 rpm, and a 0.5 mbar MAP step would give Kmap 0.4 / 0.5 = 0.8, which is
  // refused.
  const Case cases[] = {
      {"equal petrol times",
       {350, 3, 13, 800},
       {420, 3, 13, 800},
       10000,
       FitFailure::PetrolTimeNotRising},
      {"falling petrol time",
       {350, 3, 13, 800},
       {420, 2.9, 13, 800},
       10000,
       FitFailure::PetrolTimeNotRising},
      {"petrol time not a number",
       {350, 3, 13, 800},
       {420, nan, 13, 800},
       10000,
       FitFailure::PetrolTimeNotRising},
      {"equal MAP", {350, 3, 13, 800}, {350, 3.4, 13, 800}, 10000, FitFailure::NoDenominator},
      {"speed constant cancels the idle speed",
       {350, 3, 13, 800},
       {420, 3.4, 13, 800},
       -800,
       FitFailure::NoDenominator},
      {"Kmap beyond its word",
       {350, 3, 13, 800},
       {350.5, 3.4, 13, 800},
       10000,
       FitFailure::OutOfWord},
  };
  for (const Case& c : cases) {
    const ModelFit fit = denen(kOld, c.unloaded, c.loaded, c.speedConstant);
    EXPECT_EQ(fit.failure, c.failure) << c.what;
    EXPECT_FALSE(fit.accepted()) << c.what;
    EXPECT_DOUBLE_EQ(fit.model.Kmap, kOld.Kmap) << c.what;
    EXPECT_DOUBLE_EQ(fit.model.Omap, kOld.Omap) << c.what;
    EXPECT_DOUBLE_EQ(fit.model.MapSlope, kOld.MapSlope) << c.what;
    EXPECT_DOUBLE_EQ(fit.model.MapIntercept, kOld.MapIntercept) << c.what;
  }
}

// Only Kmap and MapIntercept are compared, both with exact equality.
TEST(ModelFit, ModelRoundTripsThroughTheCalibrationValues) {
  CalibrationValues v;
  store(kOld, v);
  const MapModel back = mapModelOf(v);
  EXPECT_EQ(back.Kmap, kOld.Kmap);
  EXPECT_EQ(back.MapIntercept, kOld.MapIntercept);
}

TEST(UnloadedHalf, DenengazLimitsTheReferenceAndBank2FollowsTheLimitedValues) {
  struct Case {
    const char* what;
    double gain, offset, refGain, refOffset;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Gain is held to 0.1..3.95, with NaN going to 3.95, and offset is held to -10..10.
  const Case cases[] = {{"inside", 1.2, -0.12, 1.2, -0.12},
                        {"gain above", 3.99, 0.5, 3.95, 0.5},
                        {"gain not a number", nan, 0.5, 3.95, 0.5},
                        {"gain below, offset below", 0.05, -12, 0.1, -10},
                        {"offset above", 1, 11, 1, 10}};
  for (const Case& c : cases) {
    CalibrationValues v;
    v.GasOffset = 0.7;  // the last corrected offset, not the reference
    v.GasGain2 = 2;
    // The aggregate holds gain, petrol time, offset and gas time, plus a final 0. The earlier
    // GasOffset 0.7 and GasGain2 2 must be overwritten by the limited reference.
    const CalibrationValues r = endUnloadedHalf(v, {c.gain, 3.0, c.offset, 3.12, 0});
    EXPECT_DOUBLE_EQ(r.RefGain, c.refGain) << c.what;
    EXPECT_DOUBLE_EQ(r.RefOffset, c.refOffset) << c.what;
    EXPECT_DOUBLE_EQ(r.GasGain, c.refGain) << c.what;
    EXPECT_DOUBLE_EQ(r.GasOffset, c.refOffset) << c.what;
    EXPECT_DOUBLE_EQ(r.GasGain2, c.refGain) << c.what;
    EXPECT_DOUBLE_EQ(r.GasOffset2, c.refOffset) << c.what;
    EXPECT_DOUBLE_EQ(r.IdlePetrolTime, 3.0) << c.what;
    EXPECT_DOUBLE_EQ(r.IdlePetrolTime2, 3.0) << c.what;
    EXPECT_DOUBLE_EQ(r.IdleGasTime, 3.12) << c.what;
  }
}

TEST(LoadedHalf, Bank2TakesBank1) {
  CalibrationValues v;
  v.GasGain = 1.105;
  v.GasOffset = 0.18;
  v.RefGain = 1;
  // RefGain is expected unchanged while bank 2 takes the bank 1 gain and offset exactly.
  const CalibrationValues r = endLoadedHalf(v);
  EXPECT_EQ(r.GasGain2, 1.105);
  EXPECT_EQ(r.GasOffset2, 0.18);
  EXPECT_EQ(r.RefGain, 1);
}

TEST(PhaseChecks, ConditionsInTheirOrderWithLimitsInclusive) {
  struct Case {
    const char* what;
    Phase phase;
    PhaseFrame frame;
    std::optional<int> message;
  };
  const double unloadedMap = 350, unloadedBattery = 13.0;
  // Frames are temperature, rpm, MAP and battery. The temperature check comes first, so the cold
  // case reports only that failure despite its other bad readings. The load limit is 1.1 x 350 =
  // 385 mbar and is checked only in the loaded phases.
  const Case cases[] = {
      {"good unloaded petrol frame", Phase::UnloadedPetrol, {80, 800, 350, 13.5}, std::nullopt},
      {"cold engine first", Phase::LoadedPetrol, {54.9, 2000, 300, 5}, 28},
      {"55 C is warm", Phase::UnloadedGas, {55, 800, 350, 13}, std::nullopt},
      {"petrol idle 1201 rpm", Phase::UnloadedPetrol, {80, 1201, 350, 13}, 29},
      {"petrol idle 1200 rpm", Phase::UnloadedPetrol, {80, 1200, 350, 13}, std::nullopt},
      {"gas idle 1500 rpm", Phase::LoadedGas, {80, 1500, 400, 13}, std::nullopt},
      {"gas idle 1501 rpm", Phase::UnloadedGas, {80, 1501, 350, 13}, 29},
      {"load exactly 1.1", Phase::LoadedPetrol, {80, 800, 385, 13}, std::nullopt},
      {"load just below 1.1", Phase::LoadedPetrol, {80, 800, 384.99, 13}, 31},
      {"no load check without load", Phase::UnloadedPetrol, {80, 800, 300, 13}, std::nullopt},
      {"battery 9.99 V", Phase::LoadedPetrol, {80, 800, 400, 9.99}, 32},
      {"battery 10.00 V", Phase::LoadedPetrol, {80, 800, 400, 10.00}, std::nullopt},
      {"battery checked in the gas passes", Phase::UnloadedGas, {80, 800, 350, 9.99}, 32},
      {"battery not checked unloaded on petrol",
       Phase::UnloadedPetrol,
       {80, 800, 350, 5},
       std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phaseCheck(c.phase, c.frame, unloadedMap, unloadedBattery), c.message) << c.what;
  // Limits with a fraction are reached exactly too.
  EXPECT_EQ(phaseCheck(Phase::LoadedPetrol, {80, 800, 385.33, 10.3}, 350.3, 13.3), std::nullopt);
}

TEST(PhaseChecks, GasPressureMustBe500AboveMap) {
  struct Case {
    double gasPressure, map;
    std::optional<int> message;
  };
  // 849.5 is half a millibar short of 350 + 500, and NaN fails the comparison too.
  for (const Case& c : {Case{850, 350, std::nullopt}, Case{849.5, 350, 57},
                        Case{std::numeric_limits<double>::quiet_NaN(), 350, 57}})
    EXPECT_EQ(deltakontrol(c.gasPressure, c.map), c.message) << c.gasPressure;
}

TEST(PhaseSamples, APetrolPhaseTakesAHundredSamples) {
  PetrolPhase phase;
  // MAP alternates 300.5 and 301.5 while rpm runs 800..899, so the means are 301 and 849.5.
  for (int i = 0; i < 99; ++i) EXPECT_FALSE(addSample(phase, {300.5 + i % 2, 3, 13, 800.0 + i}));
  EXPECT_TRUE(addSample(phase, {301.5, 3, 13, 899}));
  const PetrolPoint means = phaseMeans(phase);
  EXPECT_DOUBLE_EQ(means.Map, 301);  // MAP keeps its fraction until shown
  EXPECT_DOUBLE_EQ(means.Rpm, 849.5);
  // A new phase (either half) starts its count at 0.
  phase.PhaseSampleCount = 0;
  EXPECT_FALSE(addSample(phase, {400, 3.4, 13, 800}));
  EXPECT_EQ(phase.PhaseSampleCount, 1);
}

TEST(PhaseSamples, AGasPassNeedsFortyConsecutiveFramesInBand) {
  GasPass pass;
  const PassSample s{0.01, 1.0, -0.12, 2.99};
  for (int i = 0; i < 38; ++i) EXPECT_FALSE(addPassFrame(pass, s));
  // An out-of-band frame resets the run to zero rather than pausing it, so 40 more in-band frames
  // are needed.
  EXPECT_FALSE(addPassFrame(pass, std::nullopt));  // frame 39 leaves the band
  EXPECT_EQ(pass.PhaseSampleCount, 0);
  for (int i = 0; i < 39; ++i) EXPECT_FALSE(addPassFrame(pass, s));
  EXPECT_TRUE(addPassFrame(pass, s));

  const PassAverages plain = passAverages(pass, false);
  EXPECT_NEAR(plain.Offset, -0.12, 1e-12);
  EXPECT_NEAR(plain.PetrolTime, 2.99, 1e-12);
  EXPECT_NEAR(plain.GasTime, 3.11, 1e-12);
  // In the unloaded averages, the sample's first field (0.01 here) is added to the offset and the
  // petrol time. The gas time (petrol time - offset) x gain stays 3.11 either way.
  const PassAverages unloaded = passAverages(pass, true);
  EXPECT_NEAR(unloaded.Offset, -0.11, 1e-12);
  EXPECT_NEAR(unloaded.PetrolTime, 3.0, 1e-12);
  EXPECT_NEAR(unloaded.GasTime, 3.11, 1e-12);
}
