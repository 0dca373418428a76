#include <gtest/gtest.h>

#include "calibration/corrections.h"
#include "calibration/model_fit.h"
#include "calibration/petrol_model.h"
#include "calibration/phase_samples.h"
#include "calibration/sample_ring.h"

using namespace calibration;

namespace {

// A car whose gas injection needs M* 1.30 and Q* 0.60 ms. Its petrol
// controller commands 0.008 x MAP + 0.2 ms on petrol; on gas it trims until
// the cylinders on gas get what they need, and sees only the share of the
// cylinders that run on gas.
constexpr double kIdleMap = 350;
constexpr double kLoadedMap = 402.5;
constexpr double kRpm = 800;

double basePetrolTime(double map) {
  return 0.008 * map + 0.2;
}

double commandedPetrolTime(double map, const GainOffset& ecu, double gasShare) {
  const double base = basePetrolTime(map);
  const double onGas = ecu.GasOffset + (base - 0.60) * 1.30 / ecu.GasGain;
  return base + gasShare * (onGas - base);
}

// The gas frames of one correction interval through ring, model and the
// correction; returns the values after the interval's correction.
template <typename Correct>
GainOffset runInterval(SampleRing& ring, CorrectionState& state, GainOffset ecu,
                       const PetrolModel& model, const ControllerValues& c, double map,
                       double gasShare, Correct correct) {
  for (int frame = 0; frame < c.CorrectionInterval; ++frame) {
    const double petrol = commandedPetrolTime(map, ecu, gasShare);
    push(ring, {map, petrol, kRpm, 13.5}, c.DataCount);
    const RingAverages avg = *averages(ring);
    const ErrorReading reading = readError(modelPetrolTime(model, avg, kRpm, c.SpeedConstant),
                                           avg.AvgPetrolTime, c.ErrorThreshold);
    const CorrectionResult r = correct(state, ecu, reading.PetrolTimeError);
    state = r.state;
    ecu = r.values;
  }
  return ecu;
}

}  // namespace

TEST(WorkedExample, BothHalvesOfTheAutomaticCalibration) {
  const ControllerValues c;  // defaults: 30 frames, 20 samples, Kp 0.7
  CalibrationValues values;
  values.Kmap = 0.01;
  values.MapSlope = 100;

  // Unloaded petrol phase and the one-point model.
  const PetrolPoint unloaded{kIdleMap, basePetrolTime(kIdleMap), 13.5, kRpm};
  ModelFit fit = denen3(mapModelOf(values), unloaded);
  ASSERT_TRUE(fit.accepted());
  store(fit.model, values);

  // Unloaded gas passes: cylinders 1 and 4, then all; one correction each.
  SampleRing ring;
  CorrectionState state;
  GainOffset ecu{1, 0};
  const auto offsetStep = [&](CorrectionState s, GainOffset v, std::optional<double> e) {
    return offsetCorrection(s, v, e, c, 0);
  };
  PetrolModel model{values.Kmap, values.Omap, kRpm};
  struct OffsetStep {
    double gasShare, offset;
  };
  for (const OffsetStep& s :
       {OffsetStep{0.5, -0.060}, OffsetStep{1, -0.120}, OffsetStep{1, -0.120}}) {
    ecu = runInterval(ring, state, ecu, model, c, kIdleMap, s.gasShare, offsetStep);
    EXPECT_NEAR(ecu.GasOffset, s.offset, 5e-4) << s.gasShare;
  }

  // The last pass, all in band, becomes the reference point.
  GasPass pass;
  const double petrol = commandedPetrolTime(kIdleMap, ecu, 1);
  const double error = basePetrolTime(kIdleMap) - petrol;
  for (int i = 0; i < kGasPassSamples; ++i)
    addPassFrame(pass, PassSample{error, ecu.GasGain, ecu.GasOffset, petrol});
  values.GasGain = ecu.GasGain;
  values.GasOffset = ecu.GasOffset;
  values = endUnloadedHalf(values, passAverages(pass, true));
  EXPECT_NEAR(values.IdlePetrolTime, 3.000, 5e-4);
  EXPECT_NEAR(values.RefOffset, -0.120, 5e-4);
  EXPECT_NEAR(values.IdleGasTime, 3.120, 5e-4);
  EXPECT_DOUBLE_EQ(values.GasOffset2, values.RefOffset);

  // Loaded petrol phase and the two-point model.
  const PetrolPoint loaded{kLoadedMap, basePetrolTime(kLoadedMap), 13.4, kRpm};
  fit = denen(mapModelOf(values), unloaded, loaded, c.SpeedConstant);
  ASSERT_TRUE(fit.accepted());
  store(fit.model, values);
  EXPECT_NEAR(values.Kmap, 0.0080, 5e-5);
  EXPECT_NEAR(values.Omap, 0.200, 5e-4);

  // Loaded gas passes: the gain turns about the idle pivot. The worked
  // figures are given to 3 decimals, partly cut rather than rounded.
  emptyRing(ring);
  state = {};
  ecu = {values.GasGain, values.GasOffset};
  model = {values.Kmap, values.Omap, kRpm};
  const auto gainStep = [&](CorrectionState s, GainOffset v, std::optional<double> e) {
    return gainCorrection(s, v, e, c, 1, values.IdlePetrolTime, values.IdleGasTime);
  };
  struct GainStep {
    double gasShare, gain;
  };
  for (const GainStep& s :
       {GainStep{0.5, 1.017}, GainStep{1, 1.051}, GainStep{1, 1.080}, GainStep{1, 1.105}}) {
    ecu = runInterval(ring, state, ecu, model, c, kLoadedMap, s.gasShare, gainStep);
    EXPECT_NEAR(ecu.GasGain, s.gain, 1.5e-3) << s.gasShare;
    EXPECT_NEAR(ecu.GasOffset, values.IdlePetrolTime - values.IdleGasTime / ecu.GasGain, 1e-12);
  }
}
