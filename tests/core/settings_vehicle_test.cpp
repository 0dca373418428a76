/*
 * Checks the vehicle-page codecs against fixed numbers. These cover the flow constant per nozzle
 * and injector type, the presets each injector type loads into the configuration block and flag
 * arrays, the selector boxes, the P1 sensor presets, and the scroll-bar and millisecond
 * conversions. Words go through word and setWord, and the byte pairs checked here show them stored
 * low byte first. Each test starts from a zeroed Block, Flags and Flags2, except where the block
 * is filled with 255 for a blank ECU. vehicleView at the end gathers these conversions into one
 * view.
 */
#include <gtest/gtest.h>

#include "config/config_codecs.h"
#include "config/injector_types.h"
#include "config/vehicle_codecs.h"

using namespace config;

TEST(SettingsVehicle, FlowConstantInThirtyTwoBitFloats) {
  struct Case {
    int nozzle, type;
    unsigned k;
  };
  // Every nozzle 0 case gives 65400 whatever the type, while nozzles 10 and 20 give a different
  // constant per type.
  for (const Case& c : {Case{10, 0, 49433}, Case{10, 2, 53305}, Case{20, 4, 35740},
                        Case{0, 0, 65400}, Case{0, 1, 65400}, Case{0, 2, 65400}, Case{0, 3, 65400},
                        Case{0, 4, 65400}, Case{0, 5, 65400}, Case{0, 6, 65400}})
    EXPECT_EQ(flowConstant(c.nozzle, c.type), c.k) << c.nozzle << " type " << c.type;
  // Nozzle 50 and a negative nozzle give no constant, although 49 is still a valid list index
  // further down.
  EXPECT_EQ(flowConstant(50, 0), std::nullopt);
  EXPECT_EQ(flowConstant(-1, 0), std::nullopt);
}

TEST(SettingsVehicle, FlowConstantFollowsNozzleAndSelectedType) {
  Block b{};
  Flags flags{};
  Flags2 flags2{};
  b[NozzleIndex] = 10;
  setWord(b, FlowConstant, 1234);
  // With no injector-type flag set, the word written just above is left as it is.
  updateFlowConstant(b, flags, flags2);  // no type selected
  EXPECT_EQ(word(b, FlowConstant), 1234u);
  flags[3] = 1;
  updateFlowConstant(b, flags, flags2);
  // flags[3] selects type 0, so the word becomes flowConstant(10, 0): 193 * 256 + 25 = 49433, low
  // byte at 41 and high byte at 42.
  EXPECT_EQ(b[41], 25);
  EXPECT_EQ(b[42], 193);
  b[NozzleIndex] = 255;  // a blank ECU: no nozzle to compute with
  updateFlowConstant(b, flags, flags2);
  // An unusable nozzle leaves the previously computed constant in place rather than clearing it.
  EXPECT_EQ(word(b, FlowConstant), 49433u);
}

TEST(SettingsVehicle, ChoosingTypeTwoLoadsItsPreset) {
  Block b{};
  Flags flags{};
  Flags2 flags2{};
  // Flags belonging to other types are set first, to show that choosing a type clears them.
  for (int f : {3, 4, 10}) flags[f] = 1;
  for (int f : {5, 6, 7}) flags2[f] = 1;
  b[NozzleIndex] = 10;
  const unsigned minGas = chooseInjectorType(b, flags, flags2, 2);
  EXPECT_EQ(flags[5], 1);
  for (int f : {3, 4, 10}) EXPECT_EQ(flags[f], 0) << f;
  for (int f : {5, 6, 7}) EXPECT_EQ(flags2[f], 0) << f;
  // The preset's words read back as 54 * 256 + 76 = 13900 at bytes 31-32 and 17 * 256 + 221 = 4573
  // at bytes 29-30.
  EXPECT_EQ(b[31], 76);
  EXPECT_EQ(b[32], 54);
  EXPECT_EQ(b[29], 221);
  EXPECT_EQ(b[30], 17);
  EXPECT_EQ(b[InjectorParamA], 18);
  EXPECT_EQ(word(b, GasDeadTime), 1820u);
  EXPECT_EQ(word(b, FlowConstant), 53305u);
  // The word returned by chooseInjectorType converts to a minimum gas time of 1.7 ms.
  EXPECT_DOUBLE_EQ(minGasTimeMs(minGas), 1.7);
  EXPECT_EQ(injectorType(flags, flags2), 2);
}

TEST(SettingsVehicle, PresetsShowTheirPeakAndHoldAtThirteenPointEightVolts) {
  // Indexed by injector type: the values each preset yields at 13.8 V.
  const double peak[kInjectorTypes] = {4.5, 4.5, 3.5, 4.5, 4.0, 4.0, 3.8};
  const double hold[kInjectorTypes] = {5.4, 5.4, 4.5, 5.4, 5.4, 5.4, 4.4};
  for (int type = 0; type < kInjectorTypes; ++type) {
    Block b{};
    Flags flags{};
    Flags2 flags2{};
    chooseInjectorType(b, flags, flags2, type);
    EXPECT_DOUBLE_EQ(peakAt13V8(b), peak[type]) << type;
    EXPECT_DOUBLE_EQ(holdVoltsAt13V8(b), hold[type]) << type;
    EXPECT_EQ(injectorType(flags, flags2), type);
  }
}

TEST(SettingsVehicle, SelectedTypeFromFlagsLaterWins) {
  Flags flags{};
  Flags2 flags2{};
  // No flag means no type; when several type flags are set, the one for the higher type decides:
  // flags[10] gives 3 until flags2[5] makes it 6.
  EXPECT_EQ(injectorType(flags, flags2), std::nullopt);
  flags[10] = 1;
  EXPECT_EQ(injectorType(flags, flags2), 3);
  flags2[5] = 1;
  EXPECT_EQ(injectorType(flags, flags2), 6);
}

TEST(SettingsVehicle, VehicleBoxes) {
  // In these cases the output count equals the set bits of the mask: 63 has six, 255 has eight and
  // 15 has four, while 7, with three, is no valid choice.
  EXPECT_EQ(cylinderOutputs(63), 6);
  EXPECT_EQ(cylinderOutputs(255), 8);
  EXPECT_EQ(cylinderOutputs(7), std::nullopt);
  EXPECT_EQ(vEngineBoxVisible(15), false);
  EXPECT_EQ(vEngineBoxVisible(63), true);
  EXPECT_EQ(vEngineBoxVisible(0), std::nullopt);

  struct Case {
    double value;
    std::optional<int> entry;
  };
  // The cases pin the edges: 1023 still gives entry 1 while 1024 gives none, and 16384 and 20000
  // both give entry 2.
  for (const Case& c : {Case{20000, 2}, Case{5000, std::nullopt}, Case{32770, 0}, Case{16384, 2},
                        Case{18, 1}, Case{1024, std::nullopt}, Case{1023, 1}})
    EXPECT_EQ(injectionTypeEntry(c.value), c.entry) << c.value;

  EXPECT_EQ(nozzleListIndex(255), std::nullopt);
  EXPECT_EQ(nozzleListIndex(49), 49);
  EXPECT_EQ(nozzleListIndex(0), 0);
}

TEST(SettingsVehicle, P1SensorPresets) {
  Block b{};
  Flags flags{};
  chooseP1Sensor(b, flags, 1);
  EXPECT_EQ(p1SensorIndex(flags), 1);
  EXPECT_EQ(b[53], 80);
  EXPECT_EQ(b[54], 108);
  EXPECT_EQ(b[55], 58);
  chooseP1Sensor(b, flags, 0);
  EXPECT_EQ(p1SensorIndex(flags), 0);
  EXPECT_EQ(b[53], 143);
  EXPECT_EQ(b[55], 169);
}

TEST(SettingsVehicle, MinimumGasTimeStepsByATenth) {
  struct Case {
    double ms;
    Direction d;
    double after;
  };
  // 4.0 ms does not go up and 0.5 ms does not go down, so they bound the range; inside it each
  // step is 0.1 ms.
  for (const Case& c : {Case{4.0, Direction::Plus, 4.0}, Case{0.5, Direction::Minus, 0.5},
                        Case{1.7, Direction::Plus, 1.8}, Case{2.5, Direction::Minus, 2.4}})
    EXPECT_DOUBLE_EQ(steppedMinGasTime(c.ms, c.d), c.after) << c.ms;
  // The word is the time in milliseconds times 2000: 1.8 * 2000 = 3600 and 0.5 * 2000 = 1000.
  EXPECT_EQ(minGasTimeWord(1.8), 3600);
  EXPECT_EQ(minGasTimeWord(0.5), 1000);
}

TEST(SettingsVehicle, ScrollBarsHoldTheirRangeAndTheBytesTheRest) {
  Block b{};
  setWord(b, InjectionDelay, static_cast<unsigned>(scrollPosition(kInjectionDelayScroll, 3000)));
  // 3000 lies inside the bar's range, so it is stored unchanged: 11 * 256 + 184 = 3000, which
  // reads as 3000 / 2000 = 1.5 ms.
  EXPECT_EQ(b[39], 184);
  EXPECT_EQ(b[40], 11);
  EXPECT_DOUBLE_EQ(timeMs(word(b, InjectionDelay)), 1.5);
  // Positions are clamped: the injection delay bar to 200..20000, the double pulse bar to at most
  // 10000.
  EXPECT_EQ(scrollPosition(kInjectionDelayScroll, 50000), 20000);
  EXPECT_EQ(scrollPosition(kInjectionDelayScroll, 0), 200);
  EXPECT_EQ(scrollPosition(kDoublePulseScroll, 12000), 10000);
}

TEST(SettingsVehicle, PageEntryViewOfABlankAndOfASetUpEcu) {
  Block blank{};
  blank.fill(255);
  const VehicleView none = vehicleView(blank, Flags{}, Flags2{}, 0, 5000);
  EXPECT_EQ(none.cylinderOutputs, 8);
  EXPECT_EQ(none.nozzle, std::nullopt);
  EXPECT_EQ(none.injectorType, std::nullopt);
  EXPECT_EQ(none.injectionTypeEntry, std::nullopt);
  EXPECT_EQ(none.injectionDelayScroll, 20000);  // 65535 stays in the bytes
  // The milliseconds come from the stored word, not the clamped position: 65535 / 2000 = 32.7675,
  // shown as 32.77.
  EXPECT_DOUBLE_EQ(none.injectionDelayMs, 32.77);
  EXPECT_EQ(none.doublePulseScroll, 10000);

  Block b{};
  b[CylinderMask] = 15;
  b[CylinderCount] = 4;
  b[NozzleIndex] = 10;
  setWord(b, InjectionDelay, 3000);
  setWord(b, DoublePulseTime, 100);
  Flags flags{};
  // flags[5] selects injector type 2, as chooseInjectorType showed above; flags[11] is set beside
  // it for the P1 sensor.
  flags[11] = 1;
  flags[5] = 1;
  // The last two arguments are the minimum gas time word and the injection type value: 32770 gives
  // entry 0, and 3320 / 2000 = 1.66 shows as 1.7 ms.
  const VehicleView v = vehicleView(b, flags, Flags2{}, 3320, 32770);
  EXPECT_EQ(v.cylinderOutputs, 4);
  EXPECT_EQ(v.vEngineVisible, false);
  EXPECT_EQ(v.cylinderCount, 4);
  EXPECT_EQ(v.injectionTypeEntry, 0);
  EXPECT_EQ(v.p1Sensor, 1);
  EXPECT_EQ(v.injectorType, 2);
  EXPECT_EQ(v.nozzle, 10);
  EXPECT_EQ(v.injectionDelayScroll, 3000);
  EXPECT_DOUBLE_EQ(v.injectionDelayMs, 1.5);
  // A double pulse word of 100 is below the bar's lower end, so the bar shows 200 while the time
  // stays 100 / 2000 = 0.05 ms.
  EXPECT_EQ(v.doublePulseScroll, 200);
  EXPECT_DOUBLE_EQ(v.doublePulseMs, 0.05);
  EXPECT_DOUBLE_EQ(v.minGasTimeMs, 1.7);
}
