#pragma once

#include <array>

#include "config/config_codecs.h"
#include "config/step_direction.h"

// The +/- settings of the switch-over, fuel level and driving-comfort pages:
// which entries each one changes, its step, its limits and what its box
// shows. Pure functions on the configuration block.
namespace config {

enum class Setting {
  RegulatorTemp,
  RpmThreshold,
  DualFuelCycles,
  SwitchDelay,
  MinRailPressure,
  DeadTime,
  FuelLevel1,
  FuelLevel2,
  FuelLevel3,
  FuelLevel4,
  TipInDeltaTime,
  TipInEnrich,
  TipInStay,
  TipInResolve,
  TipOutDeltaRpm,
  TipOutEnrich,
  TipOutStay,
  TipOutResolve,
  PeakTime,
  HoldVolts,
  IdleSwitchRpm,
  IdleReturnDelay,
  ColdCorrTemp1,
  ColdCorrTemp2,
};
inline constexpr int kSettingCount = static_cast<int>(Setting::ColdCorrTemp2) + 1;

// How a press changes the stepped quantity.
enum class StepRule {
  // Step, then the limits.
  Linear,
  // The limits, then the step, so the result may lie one step outside them.
  LimitFirst,
  // A temperature code: a result below 211 takes the same step once more,
  // then the limits.
  TemperatureCode,
  // An enrichment code: a step that leaves the range is undone, the result is
  // rounded and the decay rate of the same correction follows.
  Enrichment,
  // A resolving time: a step that leaves the range, or moves the decay rate
  // out of 1..255, is undone; the decay rate follows.
  ResolvingTime,
};

// What the rule steps, where it is kept and how it goes back.
enum class Quantity {
  Byte,            // the entry itself
  SwitchRpm,       // RPM of the switch-over period (entries 2, 3)
  TipOutDeltaRpm,  // the RPM/s shown for entries 61, 62
  PeakTenths,      // peak base time in 0.1 ms (entries 31, 32)
  HoldTenths,      // hold voltage at 13.8 V in 0.1 V (entries 35, 36)
  IdleSwitchRpm,   // idle threshold RPM (entries 67 to 70)
};

// What the setting's box shows.
enum class Display {
  WholeDegrees,  // temperature code in whole degC
  TenthDegrees,  // temperature code to 0.1 degC
  Rpm,           // switch-over RPM
  Count,         // the entry itself
  Tenths,        // entry x 0.1 s
  Twentieths,    // entry x 0.05 s
  RailMbar,      // minimum rail pressure
  Volts,         // fuel level sensor voltage
  DeltaTonP,     // tip-in DeltaTonP in ms
  Percent,       // enrichment
  DeltaRpmPerS,  // tip-out DeltaRPM
  PeakMs,        // peak time at 13.8 V
  HoldVolts,     // hold voltage at 13.8 V
  IdleRpm,       // idle threshold
};

// A value at or beyond `at` becomes `becomes`.
struct Limit {
  double at;
  double becomes;
};

struct SettingRow {
  Setting setting;
  int entry;  // first entry of the field
  Quantity quantity;
  StepRule rule;
  double plusStep;  // what "+" adds to the quantity
  // The limits; for the undo rules, `at` of both is the range the quantity
  // must stay in.
  Limit low, high;
  Display display;
};

// The row of a setting.
const SettingRow& settingRow(Setting s);

// One press of "+" or "-" on a setting; returns true if the block changed.
bool step(Block& b, Setting s, Direction d);

// The number the setting's box shows (before the page's blanking of a
// switched-off correction).
double shownValue(const Block& b, Setting s);

// "TonP threshold kocum": data table word 13 in 0.5 us units, stepped by
// 1000 within 20000..65000.
double steppedGasToPetrolTime(double word, Direction d);

}  // namespace config
