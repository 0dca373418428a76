/*
 * Tests live::decodeLive, which turns one raw frame and a LiveContext into a LiveReading, and
 * live::carryOver, which folds a reading into a LiveState kept across frames. Frames come from
 * encoding simulated ecusim::LiveValues, so a case either changes values and re-encodes or damages
 * the frame itself. The table test checks the fields the views use, the second test checks the
 * sensor and flag fields of one frame, and the last runs a sequence of readings through one state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ecusim/live_values.h"
#include "live/live_reading.h"

using live::LiveContext;
using live::LiveReading;

namespace {

// The encoded body goes in from raw byte 1 on, so raw byte 0 stays as a default LiveFrame has it.
LiveFrame frameOf(const ecusim::LiveValues& v) {
  LiveFrame frame;
  const auto body = ecusim::encodeLiveBody(v);
  std::copy(body.begin(), body.end(), frame.raw.begin() + 1);
  return frame;
}

const LiveContext kPlain{
    .speedSignalWired = false, .rpmScale = std::nullopt, .petrolWord = "BENZIN", .gasWord = "GAZ"};

}  // namespace

// One frame in, the values every view takes out: what the data page shows,
// the graphs plot and a recording keeps.
TEST(LiveReading, DecodesAFrameIntoEngineeringValues) {
  struct Case {
    const char* what;
    std::function<void(ecusim::LiveValues&, LiveFrame&)> make;
    LiveContext context;
    bool valid;
    double rpm;
    bool engineOff, noSignal;
    std::optional<double> recordedRpm;
    bool onPetrol;
    const char* fuelWord;
    double gasMs;
    std::optional<double> correction;
  };
  // Clearing modeFlags makes these cases read as on gas, and the time goes in at 2000 counts per
  // ms, so 3.6 ms becomes 7200.
  const auto onGas = [](double gasMs) {
    return [gasMs](ecusim::LiveValues& v, LiveFrame&) {
      v.modeFlags = 0;
      v.gasTime1 = static_cast<std::uint16_t>(gasMs * 2000);
    };
  };
  const auto noop = [](ecusim::LiveValues&, LiveFrame&) {};
  LiveContext scaled = kPlain;
  scaled.rpmScale = 2;
  LiveContext wired = kPlain;
  wired.speedSignalWired = true;
  // With default values a frame reads 799 rpm on petrol; the expected rpm falls as rpmPeriod grows
  // (3750 gives 1000, 50000 gives 75), and with rpmScale 2 a period of 4166 gives 1800.
  const Case cases[] = {
      {"idle on petrol", noop, kPlain, true, 799, false, false, 799, true, "BENZIN", 0, {}},
      {"on gas: the nozzle correction", onGas(3.6), kPlain, true, 799, false, false, 799, false,
       "GAZ", 3.6, 20},
      {"gas time without petrol time: no correction",
       [](ecusim::LiveValues& v, LiveFrame&) {
         // With the petrol times zeroed there is nothing to set the gas time against, so no
         // correction is expected; 7000 counts reads back as 3.5 ms.
         v.modeFlags = 0;
         v.petrolTimes[0] = v.petrolTime1 = 0;
         v.gasTime1 = 7000;
       },
       kPlain,
       true,
       799,
       false,
       false,
       799,
       false,
       "GAZ",
       3.5,
       {}},
      {"engine stopped",
       [](ecusim::LiveValues& v, LiveFrame&) { v.rpmPeriod = 50000; },
       kPlain,
       true,
       75,
       true,
       false,
       std::nullopt,
       true,
       "BENZIN",
       0,
       {}},
      {"the lambda page's factor",
       [](ecusim::LiveValues& v, LiveFrame&) { v.rpmPeriod = 4166; },
       scaled,
       true,
       1800,
       false,
       false,
       1800,
       true,
       "BENZIN",
       0,
       {}},
      {"a wired speed signal that is missing: the plain figure, nothing recorded yet",
       [](ecusim::LiveValues& v, LiveFrame&) {
         // A wired signal with statusFlags 0 reads as missing: the rpm still shows, but
         // RecordedRpm is 0.0 rather than empty, and carryOver later replaces that 0.0 with the
         // last speed.
         v.statusFlags = 0;
         v.rpmPeriod = 3750;
       },
       wired,
       true,
       1000,
       false,
       true,
       0.0,
       true,
       "BENZIN",
       0,
       {}},
      {"a wired speed signal that is there",
       noop,
       wired,
       true,
       799,
       false,
       false,
       799,
       true,
       "BENZIN",
       0,
       {}},
      {"a frame without its marks reads as nothing",
       [](ecusim::LiveValues&, LiveFrame& f) { f.raw[LiveFrame::kMarkByte2] = 0x54; },
       kPlain,
       false,
       0,
       false,
       false,
       0.0,
       false,
       "",
       0,
       {}},
  };
  for (const Case& c : cases) {
    ecusim::LiveValues values;
    LiveFrame frame = frameOf(values);
    c.make(values, frame);
    // A case that broke the marks keeps its frame; the others changed values.
    if (frame.markGood()) frame = frameOf(values);
    const LiveReading r = live::decodeLive(frame, c.context);
    EXPECT_EQ(r.Valid, c.valid) << c.what;
    EXPECT_EQ(r.Rpm, c.rpm) << c.what;
    EXPECT_EQ(r.EngineOff, c.engineOff) << c.what;
    EXPECT_EQ(r.NoSpeedSignal, c.noSignal) << c.what;
    EXPECT_EQ(r.RecordedRpm, c.recordedRpm) << c.what;
    EXPECT_EQ(r.OnPetrol, c.onPetrol) << c.what;
    EXPECT_EQ(r.FuelWord, c.fuelWord) << c.what;
    EXPECT_DOUBLE_EQ(r.GasMs, c.gasMs) << c.what;
    ASSERT_EQ(r.Correction.has_value(), c.correction.has_value()) << c.what;
    if (c.correction) {
      EXPECT_NEAR(*r.Correction, *c.correction, 1e-9) << c.what;
    }
  }
}

TEST(LiveReading, SensorsPressuresAndFlagsOfOneFrame) {
  ecusim::LiveValues v;
  v.waterTempRaw = 254;
  v.faultFlags = 1 << 12;
  // testFlags 0x05 sets bits 0 and 2, which bankOnGas reports as banks 0 and 2 on gas and bank 1
  // not.
  v.testFlags = 0x05;
  // Petrol times are counts at 2000 per ms, so 6000 to 7400 in steps of 200 read as 3.0 to 3.7 ms.
  v.petrolTimes = {6000, 6200, 6400, 6600, 6800, 7000, 7200, 7400};
  v.petrolTime1 = 6000;
  v.petrolTime5 = 6800;
  v.statusFlags = 0x8006;
  const LiveReading r = live::decodeLive(frameOf(v), kPlain);
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.PetrolMs, (std::array<double, 8>{3.0, 3.1, 3.2, 3.3, 3.4, 3.5, 3.6, 3.7}));
  EXPECT_EQ(r.MapMbar, 350);
  EXPECT_EQ(r.MapCounts, 420);
  EXPECT_EQ(r.GasPressureMbar, 1350);
  EXPECT_EQ(r.DeltaPMbar, 1000);
  EXPECT_EQ(r.LambdaVolts, 0.45);
  EXPECT_TRUE(r.WaterTempFaulty);
  EXPECT_FALSE(r.GasTempFaulty);
  EXPECT_EQ(r.GasTempC, 29.9);
  EXPECT_EQ(r.BatteryVolts, 13.8);
  EXPECT_EQ(r.FuelLevelVolts, 0.92);
  EXPECT_TRUE(r.faultsStored());
  EXPECT_TRUE(r.bankOnGas(0));
  EXPECT_FALSE(r.bankOnGas(1));
  EXPECT_TRUE(r.bankOnGas(2));
  EXPECT_EQ(r.StatusWord, 0x8006u);
  EXPECT_EQ(r.StatusBits[2], 1);
}

// What spans frames: the recorded speed through a missing signal, and the
// correction's mean over the last six frames (the ring starts empty; no
// correction counts as -15, one above 60 as 60; the mean rounds ties to even).
TEST(LiveReading, CarryOverKeepsTheRecordedSpeedAndTheCorrectionMean) {
  struct Step {
    const char* what;
    bool noSignal;
    std::optional<double> recordedRpm, correction;
    std::optional<double> wantRecorded;
    double wantMean;
  };
  // The means trace a ring of six: 30/6 = 5, then 60/6 = 10, then a missing correction adds -15
  // for 45/6 = 7.5, rounded to even 8, then 90 capped at 60 gives 105/6 = 17.5, rounded to 18.
  const Step steps[] = {
      {"a speed", false, 1800, 30, 1800, 5},
      {"the signal goes: the last speed stays", true, 0.0, 30, 1800, 10},
      {"engine off, no correction", false, std::nullopt, std::nullopt, std::nullopt, 8},
      {"the signal goes again: still off", true, 0.0, 90, std::nullopt, 18},
  };
  // One state runs through all the steps, so once engine off has emptied RecordedRpm, a lost
  // signal has no last speed to restore.
  LiveState state;
  for (const Step& s : steps) {
    LiveReading r;
    r.NoSpeedSignal = s.noSignal;
    r.RecordedRpm = s.recordedRpm;
    r.Correction = s.correction;
    live::carryOver(r, state);
    EXPECT_EQ(r.RecordedRpm, s.wantRecorded) << s.what;
    EXPECT_EQ(r.CorrectionMean, s.wantMean) << s.what;
  }
}
