/*
 * Drives the +/- buttons of the settings pages from one table row per Setting, indexed by the
 * enum's value, so kRows must keep the enum's order. step reads the row's quantity from the block
 * and applies the row's StepRule. It stores the result back through the same Quantity encoding
 * and, for enrichment and resolving-time rows, refreshes the decay rate of the same correction. A
 * press that leaves every byte as it was reports no change. shownValue uses the same row to choose
 * the display conversion.
 */
#include "config/settings_steps.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace config {

namespace {

using S = Setting;
using Q = Quantity;
using R = StepRule;
using D = Display;

// Fields in order: setting, entry, quantity, rule, plusStep, low, high, display. A negative
// plusStep, as in the temperature rows, makes "+" lower the stored code.
constexpr std::array<SettingRow, kSettingCount> kRows{{
    {S::RegulatorTemp,
     SwitchTempCode,
     Q::Byte,
     R::TemperatureCode,
     -1,
     {0, 1},
     {255, 254},
     D::WholeDegrees},
    {S::RpmThreshold,
     SwitchRpmPeriod,
     Q::SwitchRpm,
     R::Linear,
     100,
     {100, 100},
     {3000, 3000},
     D::Rpm},
    {S::DualFuelCycles, DualFuelCycles, Q::Byte, R::LimitFirst, 1, {0, 1}, {11, 10}, D::Count},
    {S::SwitchDelay, SwitchDelay, Q::Byte, R::Linear, 10, {10, 20}, {240, 230}, D::Tenths},
    {S::MinRailPressure, MinRailPressure, Q::Byte, R::Linear, 2, {20, 20}, {178, 178}, D::RailMbar},
    {S::DeadTime, DeadTime, Q::Byte, R::Linear, 1, {1, 1}, {100, 100}, D::Tenths},
    {S::FuelLevel1, FuelLevel1, Q::Byte, R::Linear, 1, {128, 128}, {254, 254}, D::Volts},
    {S::FuelLevel2, FuelLevel1 + 1, Q::Byte, R::Linear, 1, {128, 128}, {254, 254}, D::Volts},
    {S::FuelLevel3, FuelLevel1 + 2, Q::Byte, R::Linear, 1, {128, 128}, {254, 254}, D::Volts},
    {S::FuelLevel4, FuelLevel1 + 3, Q::Byte, R::Linear, 1, {128, 128}, {254, 254}, D::Volts},
    {S::TipInDeltaTime, TipInDeltaTime, Q::Byte, R::Linear, 1, {1, 1}, {200, 200}, D::DeltaTonP},
    {S::TipInEnrich, TipInEnrich, Q::Byte, R::Enrichment, 1.28, {1, 1}, {255, 255}, D::Percent},
    {S::TipInStay, TipInStay, Q::Byte, R::Linear, 1, {1, 1}, {255, 255}, D::Twentieths},
    {S::TipInResolve,
     TipInResolve,
     Q::Byte,
     R::ResolvingTime,
     1,
     {1, 1},
     {255, 255},
     D::Twentieths},
    // 20 RPM/s a step on the shown value: stepping the stored count by 6.666
    // and rounding would move it by 7 (21 RPM/s) and make the box skip.
    {S::TipOutDeltaRpm,
     TipOutDeltaRpm,
     Q::TipOutDeltaRpm,
     R::Linear,
     20,
     {20, 20},
     {5980, 5980},
     D::DeltaRpmPerS},
    {S::TipOutEnrich, TipOutEnrich, Q::Byte, R::Enrichment, 1.28, {1, 1}, {255, 255}, D::Percent},
    {S::TipOutStay, TipOutStay, Q::Byte, R::Linear, 1, {1, 1}, {255, 255}, D::Twentieths},
    {S::TipOutResolve,
     TipOutResolve,
     Q::Byte,
     R::ResolvingTime,
     1,
     {1, 1},
     {255, 255},
     D::Twentieths},
    {S::PeakTime, PeakBase, Q::PeakTenths, R::Linear, 1, {60, 60}, {106, 106}, D::PeakMs},
    {S::HoldVolts, HoldBase, Q::HoldTenths, R::Linear, 1, {10, 10}, {80, 80}, D::HoldVolts},
    {S::IdleSwitchRpm,
     IdleSwitchPeriod,
     Q::IdleSwitchRpm,
     R::Linear,
     20,
     {100, 100},
     {3000, 3000},
     D::IdleRpm},
    {S::IdleReturnDelay, IdleReturnDelay, Q::Byte, R::Linear, 1, {1, 1}, {255, 255}, D::Tenths},
    {S::ColdCorrTemp1,
     ColdCorrTemp1,
     Q::Byte,
     R::Linear,
     -1,
     {100, 100},
     {250, 250},
     D::TenthDegrees},
    {S::ColdCorrTemp2,
     ColdCorrTemp2,
     Q::Byte,
     R::Linear,
     -1,
     {100, 100},
     {250, 250},
     D::TenthDegrees},
}};

// The entries of one enrichment correction.
struct Correction {
  int enrich, resolve, decay;
};
constexpr std::array<Correction, 2> kCorrections{{
    {TipInEnrich, TipInResolve, TipInDecay},
    {TipOutEnrich, TipOutResolve, TipOutDecay},
}};

// Callers pass only an enrichment or resolving-time entry of this table, as the result is
// dereferenced without a not-found case.
const Correction& correctionOf(int entry) {
  return *std::find_if(kCorrections.begin(), kCorrections.end(), [entry](const Correction& c) {
    return c.enrich == entry || c.resolve == entry;
  });
}

double limited(double v, const SettingRow& row) {
  // Both ends are inclusive: for SwitchDelay, 20 stepped down to 10 becomes 20 again and 230
  // stepped up to 240 becomes 230, so it stays in 20..230.
  if (v <= row.low.at) return row.low.becomes;
  if (v >= row.high.at) return row.high.becomes;
  return v;
}

bool inRange(double v, const SettingRow& row) {
  return v >= row.low.at && v <= row.high.at;
}

double holdDutyPerVolt(const Block& b) {
  return word(b, HoldSlope) / 599496.0 * 13.8;
}

double quantity(const Block& b, const SettingRow& row) {
  switch (row.quantity) {
    case Q::Byte:
      return b[row.entry];
    case Q::SwitchRpm:
      // From the nearest 100: the period's integer division would otherwise
      // make the threshold creep by one RPM per press.
      return numeric::round(switchRpm(b) / 100.0) * 100;
    case Q::TipOutDeltaRpm:
      return tipOutDeltaRpm(word(b, row.entry));
    case Q::PeakTenths:
      // Not rounded to whole tenths: a base between two (the presets' 7.95
      // and 6.95 ms) would make its first step move the shown time by 0.2
      // one way and by nothing the other.
      return word(b, row.entry) / 200.0;
    case Q::HoldTenths:
      // The hold base as a fraction of 65536, less the duty per volt, times 138 (13.8 V in
      // tenths), rounded; the HoldTenths case of store is its inverse.
      return numeric::round((word(b, row.entry) / 65536.0 - holdDutyPerVolt(b)) * 138);
    case Q::IdleSwitchRpm:
      return idleSwitchRpm(b);
  }
  return 0;
}

void store(Block& b, const SettingRow& row, double v) {
  switch (row.quantity) {
    case Q::Byte:
      // Byte rows receive whole values: their steps and limits are whole, or the Enrichment rule
      // rounds.
      b[row.entry] = v;
      return;
    case Q::SwitchRpm:
      setWord(b, row.entry, static_cast<unsigned>(periodOfRpm(static_cast<long>(v))));
      return;
    case Q::TipOutDeltaRpm:
      // The upper limit of 5980 RPM/s stores 1993.
      setWord(b, row.entry, static_cast<unsigned>(numeric::round(v / 3)));
      return;
    case Q::PeakTenths:
      // The limit of 106 stores 21200; the preset 15900 reads back as 79.5.
      setWord(b, row.entry, static_cast<unsigned>(numeric::round(v * 200)));
      return;
    case Q::HoldTenths: {
      const double base = (holdDutyPerVolt(b) + v / 10 / 13.8) * 65536;
      // The base is clamped to 30000..65535 before rounding, whatever the slope.
      setWord(b, row.entry,
              static_cast<unsigned>(numeric::round(std::clamp(base, 30000.0, 65535.0))));
      return;
    }
    case Q::IdleSwitchRpm: {
      // One RPM value sets two words: the switch period and the return period.
      const auto [period, back] = idlePeriods(static_cast<long>(v));
      setWord(b, IdleSwitchPeriod, period);
      setWord(b, IdleReturnPeriod, back);
      return;
    }
  }
}

// A resolving time of 0 leaves the stored rate as it is.
void updateDecayRate(Block& b, const Correction& c) {
  if (b[c.resolve] == 0) return;
  b[c.decay] = decayRate(b[c.enrich], b[c.resolve]);
}

// The stepped quantity, or the unchanged one when the step is undone.
double stepped(const Block& b, const SettingRow& row, Direction d) {
  const double v = quantity(b, row);
  const double delta = sign(d) * row.plusStep;
  switch (row.rule) {
    case R::Linear:
      return limited(v + delta, row);
    case R::LimitFirst:
      // DualFuelCycles: "+" from 10 gives 11, and from 11 it limits to 10 and gives 11 again, so
      // it tops out at 11; "-" bottoms out at 0 the same way.
      return limited(v, row) + delta;
    case R::TemperatureCode: {
      double code = v + delta;
      // RegulatorTemp steps by -1 on "+": 212 gives 211, but 211 gives 210 and then 209, so codes
      // below 211 move by two.
      if (code < 211) code += delta;
      return limited(code, row);
    }
    case R::Enrichment:
      // The range test uses the unrounded sum: at 254, 254 + 1.28 exceeds 255, so the code stays
      // 254.
      return numeric::round(inRange(v + delta, row) ? v + delta : v);
    case R::ResolvingTime: {
      // A time of 0 (a blank ECU) has no valid neighbour: it starts at 1.
      if (v < row.low.at) return row.low.at;
      const double next = v + delta;
      if (!inRange(next, row)) return v;
      // Computed unlimited so that a rate outside 1..255 shows and the step can be undone.
      const double rate = unlimitedDecayRate(b[correctionOf(row.entry).enrich], next);
      const bool undone = d == Direction::Plus ? rate < 1 : rate > 255;
      return undone ? v : next;
    }
  }
  return v;
}

}  // namespace

const SettingRow& settingRow(Setting s) {
  return kRows[static_cast<int>(s)];
}

bool step(Block& b, Setting s, Direction d) {
  const SettingRow& row = settingRow(s);
  const Block before = b;
  store(b, row, stepped(b, row, d));
  // An unchanged block also skips the decay update.
  if (b == before) return false;
  if (row.rule == R::Enrichment || row.rule == R::ResolvingTime) {
    updateDecayRate(b, correctionOf(row.entry));
  }
  return true;
}

double shownValue(const Block& b, Setting s) {
  const SettingRow& row = settingRow(s);
  // The row's first entry as a byte; the word-based displays read the block themselves.
  const double c = b[row.entry];
  switch (row.display) {
    case D::WholeDegrees:
      return numeric::round(temperature(c));
    case D::TenthDegrees:
      return numeric::round(temperature(c), 1);
    case D::Rpm:
      return static_cast<double>(switchRpm(b));
    case D::Count:
      return c;
    case D::Tenths:
      return c * 0.1;
    case D::Twentieths:
      return c * 0.05;
    case D::RailMbar:
      return railPressure(c);
    case D::Volts:
      return fuelLevelVolts(c);
    case D::DeltaTonP:
      return tipInDeltaMs(c);
    case D::Percent:
      return enrichmentPercent(c);
    case D::DeltaRpmPerS:
      return tipOutDeltaRpm(word(b, row.entry));
    case D::PeakMs:
      return peakAt13V8(b);
    case D::HoldVolts:
      return holdVoltsAt13V8(b);
    case D::IdleRpm:
      return idleSwitchRpm(b);
  }
  return 0;
}

double steppedGasToPetrolTime(double word, Direction d) {
  // From 64500, "+" gives 65000 and stops there; from 20500, "-" gives 20000.
  return std::clamp(word + sign(d) * 1000, 20000.0, 65000.0);
}

}  // namespace config
