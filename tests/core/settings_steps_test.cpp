/*
 * Checks the settings' step rules directly on a Block, with no form. Each Setting has a row naming
 * its entry, step moves that entry one step in a Direction, and shownValue converts stored bytes
 * or words to the shown unit. The cases cover byte limits and special steps, and the enrichment,
 * resolving time and decay trio whose decay must stay a byte. They also cover RPM settings stored
 * as periods, the peak and hold words, and a few direct shown values.
 */
#include <gtest/gtest.h>

#include "config/config_codecs.h"
#include "config/settings_steps.h"

using namespace config;
using S = Setting;
constexpr Direction kPlus = Direction::Plus;
constexpr Direction kMinus = Direction::Minus;

// settingRow is indexed by Setting, so the rows must stay in enum order, with each row's setting
// equal to its index.
TEST(SettingSteps, RowsAreInSettingOrder) {
  for (int i = 0; i < kSettingCount; ++i)
    EXPECT_EQ(settingRow(static_cast<Setting>(i)).setting, static_cast<Setting>(i)) << i;
}

TEST(SettingSteps, ByteSettingsStepWithinTheirRules) {
  struct Case {
    Setting setting;
    Direction d;
    double before, after;
  };
  // Plus lowers RegulatorTemp's stored code: by two at or below 211 (211 to 209) and by one above
  // it (212 to 211). Where a step would pass a limit the value is held, and a TipOutEnrich of 0 is
  // out of range and stays there.
  for (const Case& c : {
           Case{S::RegulatorTemp, kPlus, 212, 211},  // 211 is not below 211
           Case{S::RegulatorTemp, kPlus, 211, 209},  // double step below 211
           Case{S::RegulatorTemp, kPlus, 1, 1},      // -1, then the lower limit
           Case{S::RegulatorTemp, kMinus, 209, 211},
           Case{S::RegulatorTemp, kMinus, 254, 254},
           Case{S::DualFuelCycles, kPlus, 10, 11},
           Case{S::DualFuelCycles, kPlus, 11, 11},  // limited to 10 first
           Case{S::DualFuelCycles, kMinus, 1, 0},
           Case{S::DualFuelCycles, kMinus, 0, 0},
           Case{S::SwitchDelay, kMinus, 20, 20},
           Case{S::SwitchDelay, kPlus, 230, 230},
           Case{S::MinRailPressure, kPlus, 177, 178},
           Case{S::MinRailPressure, kMinus, 21, 20},
           Case{S::DeadTime, kMinus, 1, 1},
           Case{S::FuelLevel3, kPlus, 254, 254},
           Case{S::FuelLevel1, kMinus, 129, 128},
           Case{S::TipInDeltaTime, kPlus, 200, 200},
           Case{S::TipInStay, kMinus, 1, 1},
           Case{S::TipOutStay, kPlus, 254, 255},
           Case{S::IdleReturnDelay, kPlus, 255, 255},
           Case{S::TipInEnrich, kPlus, 254, 254},  // 255.28 is undone
           Case{S::TipInEnrich, kMinus, 2, 2},     // 0.72 is undone
           Case{S::TipInEnrich, kMinus, 3, 2},
           Case{S::TipOutEnrich, kPlus, 128, 129},
           Case{S::TipOutEnrich, kMinus, 0, 0},  // out of range and stays so
           Case{S::ColdCorrTemp1, kPlus, 100, 100},
           Case{S::ColdCorrTemp2, kMinus, 249, 250},
       }) {
    Block b{};
    // Both resolving times are set to 20 so that enrichment steps have a time to derive a decay
    // from. A zero time leaves the decay untouched, as the next test shows.
    b[TipInResolve] = b[TipOutResolve] = 20;
    b[settingRow(c.setting).entry] = c.before;
    step(b, c.setting, c.d);
    EXPECT_EQ(b[settingRow(c.setting).entry], c.after)
        << static_cast<int>(c.setting) << " from " << c.before;
  }
}

TEST(SettingSteps, EnrichmentAndResolvingTimeKeepTheDecayRateAByte) {
  struct Case {
    Setting setting;
    Direction d;
    double enrich, resolve;
    double enrichAfter, resolveAfter, decayAfter;
  };
  // Decay 77 marks a rate the step must leave alone.
  for (const Case& c : {
           // For tip-in the decay is (enrich - 128) x 42.667 / resolve, rounded: 154 over 21 gives
           // 52.8, stored as 53, and 155 over 20 gives 57.6, stored as 58. A step is undone when
           // the rate would round below 1 (129 over 86 gives 0.496) or pass 255 (255 over 21 gives
           // 258). 129 over 85 gives 0.502 and a decay of 1.
           Case{S::TipInResolve, kPlus, 128, 20, 128, 20, 77},  // 0 %: "+" does nothing
           Case{S::TipInResolve, kMinus, 128, 2, 128, 1, 0},
           Case{S::TipInResolve, kMinus, 128, 1, 128, 1, 77},    // never below 1
           Case{S::TipInResolve, kMinus, 128, 0, 128, 1, 0},     // a blank time starts at 1
           Case{S::TipInResolve, kPlus, 154, 20, 154, 21, 53},   // 26 x 42.667 / 21
           Case{S::TipInResolve, kMinus, 255, 22, 255, 22, 77},  // 258 would exceed 255
           Case{S::TipInResolve, kPlus, 129, 85, 129, 85, 77},   // 0.496 rounds below 1
           Case{S::TipInResolve, kPlus, 129, 84, 129, 85, 1},
           Case{S::TipInResolve, kPlus, 200, 255, 200, 255, 77},  // never above 255
           Case{S::TipInEnrich, kPlus, 154, 20, 155, 20, 58},
           Case{S::TipInEnrich, kPlus, 154, 0, 155, 0, 77},  // no rate without a time
           Case{S::TipOutResolve, kPlus, 100, 20, 100, 21, 57},
           Case{S::TipOutEnrich, kMinus, 255, 1, 254, 1, 255},
       }) {
    // The tip-in and tip-out trios share one case list, and the three entries are picked by the
    // setting's side.
    const bool tipIn = c.setting == S::TipInResolve || c.setting == S::TipInEnrich;
    const int enrich = tipIn ? TipInEnrich : TipOutEnrich;
    const int resolve = tipIn ? TipInResolve : TipOutResolve;
    const int decay = tipIn ? TipInDecay : TipOutDecay;
    Block b{};
    b[enrich] = c.enrich;
    b[resolve] = c.resolve;
    b[decay] = 77;
    step(b, c.setting, c.d);
    EXPECT_EQ(b[enrich], c.enrichAfter) << c.enrich << "/" << c.resolve;
    EXPECT_EQ(b[resolve], c.resolveAfter) << c.enrich << "/" << c.resolve;
    EXPECT_EQ(b[decay], c.decayAfter) << c.enrich << "/" << c.resolve;
  }
}

TEST(SettingSteps, RpmThresholdMovesByWholeHundredsWithoutCreeping) {
  Block b{};
  EXPECT_EQ(shownValue(b, S::RpmThreshold), 1000);  // a period of 0
  step(b, S::RpmThreshold, kPlus);
  EXPECT_EQ(switchRpm(b), 1100);

  setWord(b, SwitchRpmPeriod, 1388);  // 2700 stored, shown 2701
  step(b, S::RpmThreshold, kPlus);
  // 3750000 / 1388 is 2701.7, taken as the hundred 2700 and stepped to 2800. The stored period is
  // 3750000 / 2800 truncated, 1339.
  EXPECT_EQ(word(b, SwitchRpmPeriod), 3750000u / 2800);

  // Up then down from every whole hundred below 3000 must return the exact period, so rounding in
  // periodOfRpm never makes the value creep.
  for (int rpm = 100; rpm < 3000; rpm += 100) {
    setWord(b, SwitchRpmPeriod, static_cast<unsigned>(periodOfRpm(rpm)));
    step(b, S::RpmThreshold, kPlus);
    step(b, S::RpmThreshold, kMinus);
    EXPECT_EQ(word(b, SwitchRpmPeriod), static_cast<unsigned>(periodOfRpm(rpm))) << rpm;
  }

  struct Case {
    unsigned period;
    Direction d;
    long rpm;
  };
  // Period 1250 is 3000 RPM, the ceiling, and 37500 is 100 RPM, the floor. Period 1 is far above
  // 3000 and is held there. 65535 is about 57 RPM, so minus gives 100 and plus gives 200.
  for (const Case& c : {Case{1250, kPlus, 3000}, Case{37500, kMinus, 100}, Case{1, kMinus, 3000},
                        Case{65535, kMinus, 100}, Case{65535, kPlus, 200}}) {
    setWord(b, SwitchRpmPeriod, c.period);
    step(b, S::RpmThreshold, c.d);
    EXPECT_EQ(switchRpm(b), c.rpm) << c.period;
  }
}

TEST(SettingSteps, TipOutDeltaRpmMovesTwentyPerStep) {
  Block b{};
  setWord(b, TipOutDeltaRpm, 7);
  step(b, S::TipOutDeltaRpm, kMinus);
  // A stored word of 7 is already at the bottom, so minus keeps it.
  EXPECT_EQ(word(b, TipOutDeltaRpm), 7u);
  // From there each plus adds 20 to the shown value, from 40 up to 400.
  for (double shown = 40; shown <= 400; shown += 20) {
    step(b, S::TipOutDeltaRpm, kPlus);
    EXPECT_EQ(shownValue(b, S::TipOutDeltaRpm), shown);
  }
  // At 1995 a plus shows 5980, and the word must not grow past 1995.
  setWord(b, TipOutDeltaRpm, 1995);
  step(b, S::TipOutDeltaRpm, kPlus);
  EXPECT_EQ(shownValue(b, S::TipOutDeltaRpm), 5980);
  EXPECT_LE(word(b, TipOutDeltaRpm), 1995u);
}

TEST(SettingSteps, IdleThresholdStepsFromTheShownRpm) {
  struct Case {
    unsigned period;
    Direction d;
    double rpm;
  };
  // The step starts from the shown RPM, not the period. Period 4690 shows 800 (3750000 / 4690 =
  // 799.6), so plus gives 820. In every case the return period follows at 100 RPM above.
  for (const Case& c : {Case{4690, kPlus, 820},  // shown 800
                        Case{0, kPlus, 1020},    // a period of 0 counts as 1000 RPM
                        Case{1250, kPlus, 3000}, Case{37500, kMinus, 100}, Case{1, kMinus, 3000}}) {
    Block b{};
    setWord(b, IdleSwitchPeriod, c.period);
    step(b, S::IdleSwitchRpm, c.d);
    EXPECT_EQ(shownValue(b, S::IdleSwitchRpm), c.rpm) << c.period;
    EXPECT_EQ(word(b, IdleSwitchPeriod), static_cast<unsigned>(periodOfRpm(c.rpm)));
    EXPECT_EQ(word(b, IdleReturnPeriod), static_cast<unsigned>(periodOfRpm(c.rpm + 100)));
  }
}

TEST(SettingSteps, PeakAndHoldMoveByATenth) {
  Block b{};
  // The slopes and hold base stay fixed so only PeakBase moves the shown peak time.
  setWord(b, PeakSlope, 4573);
  setWord(b, HoldSlope, 21365);
  setWord(b, HoldBase, 60725);
  // Every preset's base, whole tenths or between two: each step moves the
  // shown peak time by one tenth either way.
  for (const unsigned preset : {15900u, 13900u, 14920u, 14540u}) {
    setWord(b, PeakBase, preset);
    const double shown = shownValue(b, S::PeakTime);
    for (const Direction d : {kPlus, kMinus}) {
      const double tenth = d == kPlus ? 0.1 : -0.1;
      step(b, S::PeakTime, d);
      EXPECT_NEAR(shownValue(b, S::PeakTime), shown + tenth, 1e-9) << preset;
      step(b, S::PeakTime, d);
      EXPECT_NEAR(shownValue(b, S::PeakTime), shown + 2 * tenth, 1e-9) << preset;
      // The word is reset to the preset before the other direction is tried.
      setWord(b, PeakBase, preset);
    }
  }
  setWord(b, PeakBase, 15900);
  EXPECT_DOUBLE_EQ(shownValue(b, S::PeakTime), 4.5);
  // At base 15900 one plus moves to 16100, so with this slope a tenth of shown peak time is 200 in
  // the word.
  step(b, S::PeakTime, kPlus);
  EXPECT_EQ(word(b, PeakBase), 16100u);
  EXPECT_DOUBLE_EQ(shownValue(b, S::HoldVolts), 5.4);
  step(b, S::HoldVolts, kPlus);
  EXPECT_DOUBLE_EQ(shownValue(b, S::HoldVolts), 5.5);

  // The hold base keeps 30000..65535 whatever voltage the slope gives.
  struct Case {
    Setting setting;
    Direction d;
    unsigned holdSlope, before, after;
  };
  for (const Case& c : {
           // For PeakBase, 21200 is held against plus and 12000 against minus, and a minus step
           // from 5000 lifts it to 12000. A zero hold slope keeps HoldVolts at 30000. With slope
           // 21365 the 1.0 V minimum lifts 30000 to 36980.
           Case{S::PeakTime, kPlus, 21365, 21200, 21200},
           Case{S::PeakTime, kMinus, 21365, 12000, 12000},
           Case{S::PeakTime, kMinus, 21365, 5000, 12000},
           Case{S::HoldVolts, kMinus, 0, 30000, 30000},
           Case{S::HoldVolts, kPlus, 21365, 65535, 65535},
           Case{S::HoldVolts, kMinus, 21365, 30000, 36980},  // 1.0 V at least
       }) {
    setWord(b, HoldSlope, c.holdSlope);
    setWord(b, settingRow(c.setting).entry, c.before);
    step(b, c.setting, c.d);
    EXPECT_EQ(word(b, settingRow(c.setting).entry), c.after) << c.before;
  }
}

TEST(SettingSteps, ShownValues) {
  Block b{};
  b[SwitchTempCode] = 172;
  b[DualFuelCycles] = 3;
  b[SwitchDelay] = 25;
  b[MinRailPressure] = 178;
  // FuelLevel2 is read from the entry after FuelLevel1.
  b[FuelLevel1 + 1] = 254;
  b[TipInDeltaTime] = 35;
  b[TipInEnrich] = 192;
  b[TipOutStay] = 30;
  b[ColdCorrTemp1] = 150;
  struct Case {
    Setting setting;
    double shown;
  };
  for (const Case& c :
       {Case{S::RegulatorTemp, 40}, Case{S::DualFuelCycles, 3}, Case{S::SwitchDelay, 2.5},
        Case{S::MinRailPressure, 1700}, Case{S::FuelLevel2, 5.25}, Case{S::TipInDeltaTime, 3.5},
        Case{S::TipInEnrich, 50}, Case{S::TipOutStay, 1.5}, Case{S::ColdCorrTemp1, 50.5}})
    EXPECT_DOUBLE_EQ(shownValue(b, c.setting), c.shown) << static_cast<int>(c.setting);
}

TEST(SettingSteps, GasToPetrolTimeStaysWithinItsLimits) {
  // The gas-to-petrol time steps by 1000 between 20000 and 65000: 20000 minus stays, 64500 plus is
  // held at 65000, and 30000 plus gives 31000.
  EXPECT_EQ(steppedGasToPetrolTime(20000, kMinus), 20000);
  EXPECT_EQ(steppedGasToPetrolTime(64500, kPlus), 65000);
  EXPECT_EQ(steppedGasToPetrolTime(30000, kPlus), 31000);
}
