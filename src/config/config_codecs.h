#pragma once

#include <array>
#include <cstdint>
#include <utility>

// How each field of the configuration block is shown and stored. Pure
// functions; entries are whole numbers 0 to 255 held as doubles.
namespace config {

using Block = std::array<double, 81>;
// The unpacked option bits: flags 0 to 15 (entries 19, 20) and the flags of
// entry 51.
using Flags = std::array<std::uint8_t, 16>;
using Flags2 = std::array<std::uint8_t, 8>;

// Indices of the fields the tool interprets.
enum Entry : int {
  SwitchTempCode = 0,
  MinRailPressure = 1,
  SwitchRpmPeriod = 2,
  DualFuelCycles = 6,
  FuelLevel1 = 7,
  SwitchDelay = 11,
  DeadTime = 12,
  TipInDecay = 13,
  TipInResolve = 14,
  OptionBitsA = 19,
  OptionBitsB = 20,
  GasBattSlope = 21,
  GasBattBase = 23,
  PetrolBattSlope = 25,
  PetrolBattBase = 27,
  PeakSlope = 29,
  PeakBase = 31,
  HoldSlope = 33,
  HoldBase = 35,
  FrequencyCode = 37,
  TipInStay = 38,
  InjectionDelay = 39,
  FlowConstant = 41,
  GasDeadTime = 43,
  InjectorParamA = 45,
  InjectorParamB = 46,
  ColdCorrTemp1 = 47,
  ColdCorrTemp2 = 48,
  OptionBitsC = 51,
  NozzleIndex = 52,
  P1Cal0 = 53,
  FaultMode = 57,
  TipInDeltaTime = 59,
  TipInEnrich = 60,
  TipOutDeltaRpm = 61,
  TipOutDecay = 63,
  TipOutResolve = 64,
  TipOutEnrich = 65,
  TipOutStay = 66,
  IdleSwitchPeriod = 67,
  IdleReturnPeriod = 69,
  IdleReturnDelay = 71,
  DoublePulseTime = 73,
  CylinderMask = 79,
  CylinderCount = 80,
};

// A 16-bit field: low byte at `low`, high byte at `low` + 1.
unsigned word(const Block& b, int low);
void setWord(Block& b, int low, unsigned value);

// Temperature in degC of a temperature code (a larger code is colder).
double temperature(double code);
// Minimum rail pressure in mbar.
double railPressure(double code);
// Engine speed of a period in 16 us ticks per turn (integer division).
long rpmOfPeriod(long period);
long periodOfRpm(long rpm);
// Switch-over threshold: a period of 0 counts as 3750 (1000 RPM).
long switchRpm(const Block& b);
// Idle switch-to-petrol threshold in RPM, to the nearest 10; a period of 0
// counts as 3750 (1000 RPM), as for the switch-over threshold.
double idleSwitchRpm(const Block& b);
// Fuel level sensor voltage of a threshold code, 2 decimals.
double fuelLevelVolts(double code);
// Enrichment in percent of an enrichment code (128 is 0 %).
double enrichmentPercent(double code);
// Decay per step from the enrichment and resolving-time codes, at most 255.
// A resolving time of 0 gives the limit (0 for no enrichment).
double decayRate(double enrichCode, double resolveCode);
// The same rate before the limit; the resolving time must not be 0.
double unlimitedDecayRate(double enrichCode, double resolveCode);
// Tip-in DeltaTonP in ms, 1 decimal.
double tipInDeltaMs(double code);
// Tip-out DeltaRPM in RPM/s, to the nearest 10.
double tipOutDeltaRpm(unsigned value);
// Idle switch RPM of a period, to the nearest 10; a period of 0 shows 0.
double idleRpm(unsigned period);
// Idle switch period and its return period (+100 RPM) for an RPM value.
std::pair<unsigned, unsigned> idlePeriods(long rpm);
// A time in 0.5 us units in ms, 2 decimals.
double timeMs(unsigned value);
// Peak time (ms) and hold voltage (V) at 13.8 V, 1 decimal each.
double peakAt13V8(const Block& b);
double holdVoltsAt13V8(const Block& b);

// Option bits: a byte into 8 flags from bit 0 upward, and back.
std::array<std::uint8_t, 8> unpackBits(double byte);
double packBits(const std::uint8_t* flags);

// The 96 bytes written to the ECU and kept in calibration files:
// FC 00 00, entry 0, 00, entries 1 to 3, entries 4 to 14 each followed by
// 00, entries 15 to 80.
using WriteImage = std::array<std::uint8_t, 96>;
WriteImage writeImage(const Block& b);
// The entries held in an image.
Block blockOfImage(const WriteImage& image);

}  // namespace config
