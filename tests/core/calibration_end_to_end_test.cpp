#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "calibration/data_table.h"
#include "ecusim/table_words.h"
#include "support/calibration_stream.h"
#include "support/road_fit_drive.h"

namespace {

struct Truth {
  double gain;
  double offsetMs;
};

void PrintTo(const Truth& t, std::ostream* os) {
  *os << "M* " << t.gain << " Q* " << t.offsetMs;
}

// The car's petrol controller as the simulator models it, for the model check.
double carPetrolMs(double mapMbar, double rpm) {
  return 0.2 + 0.008 * mapMbar * (rpm + 10000) / (800 + 10000);
}

class AutomaticCalibration : public CalibrationStream, public ::testing::WithParamInterface<Truth> {
 protected:
  AutomaticCalibration() : CalibrationStream(carWith(GetParam())) {}

  static ecusim::EngineSettings carWith(Truth t) {
    ecusim::EngineSettings s;  // with noise and a fuel trim that takes its time
    s.truth = {ecusim::BankTruth{t.gain, t.offsetMs}, ecusim::BankTruth{t.gain, t.offsetMs}};
    return s;
  }

  // The steady petrol time of a noise-free twin of the car standing still,
  // on petrol and with every cylinder on gas with what the ECU holds now (or
  // with `gain` and `offset` in its place).
  std::pair<double, double> steadyPetrolTimes(
      bool loaded, double load = 0, std::optional<std::pair<double, double>> gainOffset = {}) {
    ecusim::EngineSettings twin = ecu.engine->settings;
    twin.noise = 0;
    twin.trimSeconds = 0;
    twin.drive = false;
    twin.loadSwitch = loaded;
    twin.load = load;
    std::array<std::uint16_t, 42> table = ecu.table;
    if (gainOffset) {
      table[data_table::GasGain] =
          static_cast<std::uint16_t>(data_table::gainWord(gainOffset->first));
      table[data_table::GasOffset] =
          static_cast<std::uint16_t>(data_table::signedWord(gainOffset->second, 2000));
    }
    ecusim::EngineModel car(twin);
    ecusim::Nanos now = 0;
    auto settle = [&] {
      double ms = 0;
      for (int i = 0; i < 100; ++i, now += 100 * platform::kMillisecond)
        ms = car.step(now, table, 0x0F).petrolTime1 / 2000.0;
      return ms;
    };
    const double petrol = settle();
    car.command({0x16, 0x16, 0x01});
    return {petrol, settle()};
  }
};

}  // namespace

TEST_P(AutomaticCalibration, BothHalvesFindTheCarsGainAndOffset) {
  const Truth truth = GetParam();
  open();
  click(f.Command60);
  ASSERT_TRUE(runUntil([&] { return halfDone(2); }, 2000)) << f.Label3.text();
  EXPECT_EQ(f.Label3.text(), "M17");
  EXPECT_EQ(f.Label61.text(), "OK");

  ecu.engine->settings.loadSwitch = true;
  waitFrames(20);
  click(f.Command60);
  ASSERT_TRUE(runUntil([&] { return f.Label3.text() == "M39"; }, 3000)) << f.Label3.text();
  waitFrames(3);  // the last value frames reach the ECU
  EXPECT_EQ(f.Label29.text(), "OK");
  EXPECT_EQ(s.CalibrationChanged, 1);

  // What the tool keeps is what the ECU holds.
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[3]), v.GasGain, 1e-4);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[4]), v.GasOffset, 1e-3);

  const auto [idlePetrol, idleGas] = steadyPetrolTimes(false);
  const auto [loadPetrol, loadGas] = steadyPetrolTimes(true);
  EXPECT_NEAR(idleGas / idlePetrol, 1.0, 0.01);
  EXPECT_NEAR(loadGas / loadPetrol, 1.0, tool.controllerValues.ErrorThreshold / 100.0);

  // The model against the car's petrol map, idle to light load.
  for (double map : {350.0, 400.0, 450.0}) {
    const double model = v.Omap + v.Kmap * map;
    EXPECT_NEAR(model / carPetrolMs(map, 800), 1.0, 0.05) << map;
  }
  EXPECT_NEAR(v.Kmap / 0.008, 1.0, 0.05);

  std::printf(
      "truth M* %.2f Q* %.2f: M %.3f (%+.3f) Q %.3f (%+.3f); Kmap %.5f Omap %.3f; "
      "idle gas/petrol %.4f, load %.4f\n",
      truth.gain, truth.offsetMs, v.GasGain, v.GasGain - truth.gain, v.GasOffset,
      v.GasOffset - truth.offsetMs, v.Kmap, v.Omap, idleGas / idlePetrol, loadGas / loadPetrol);

  // The automatic calibration only sees idle; the road fit takes the whole
  // load range, so at 1000 mbar the mixture must be right within 1.5 %.
  click(f.Command29);
  loop.runForMs(1000);
  ecu.engine->settings.loadSwitch = false;
  const roadfit::RoadRig hands{loop, tool, ecu};
  roadfit::recordRoadMaps(hands);
  roadfit::takeFitAndLeave(hands);
  const auto [fullPetrol, fullGas] =
      steadyPetrolTimes(false, 1.0, {{v.GasGain, v.GasOffset}});  // 1000 mbar
  EXPECT_NEAR(fullGas / fullPetrol, 1.0, 0.015)
      << "after the road fit: M " << v.GasGain << " Q " << v.GasOffset;
  std::printf("after the road fit: M %.3f Q %.3f, full load gas/petrol %.4f\n", v.GasGain,
              v.GasOffset, fullGas / fullPetrol);
}

INSTANTIATE_TEST_SUITE_P(Cars, AutomaticCalibration,
                         ::testing::Values(Truth{1.30, 0.60}, Truth{0.85, -0.40},
                                           Truth{1.05, 0.20}));
