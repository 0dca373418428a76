#pragma once

#include <optional>
#include <string>

#include "config/config_codecs.h"
#include "config/step_direction.h"

// What the vehicle page shows of the block and how its editors change it,
// apart from the injector types. Pure functions.
namespace config {

// The ECU's cylinder outputs, 4, 6 or 8; none for any other mask (the box
// keeps its text).
std::optional<int> cylinderOutputs(double cylinderMask);
// Whether the V-engine box is shown: not for 4 outputs, yes for 6 or 8; none
// for any other mask (left as it is).
std::optional<bool> vEngineBoxVisible(double cylinderMask);

// The injection type name (entry of the type names) from detection value 8:
// sequential from 32768, all together from 16384, groups below 1024; none in
// between (the box keeps its text).
std::optional<int> injectionTypeEntry(double detectionValue8);

// The nozzle list position of the nozzle entry; none outside the list (a
// blank ECU holds 255), so no nozzle is selected.
std::optional<int> nozzleListIndex(double nozzleEntry);

// Gas pressure sensor: list position 1 when flag 11 is set.
int p1SensorIndex(const Flags& flags);
// Choosing a sensor loads its four constants and sets flag 11; the caller
// packs the flags.
void chooseP1Sensor(Block& b, Flags& flags, int index);

// Minimum gas time: the ms shown (1 decimal) of data table word 16, a step of
// 0.1 ms within 0.5..4, and the word of a time.
double minGasTimeMs(double word);
double steppedMinGasTime(double ms, Direction d);
double minGasTimeWord(double ms);

// A scroll bar of the page and its arrow and track steps.
struct ScrollRange {
  int min, max, smallChange, largeChange;
};
inline constexpr ScrollRange kInjectionDelayScroll{200, 20000, 200, 2000};
inline constexpr ScrollRange kDoublePulseScroll{200, 10000, 200, 1000};
// Where the bar stands for a stored time; a time outside the bar's range
// puts it at the nearer end and the stored bytes stay until the bar moves.
int scrollPosition(const ScrollRange& range, unsigned value);

// Everything the vehicle page shows on entry. Optional parts leave their
// control as it is (or, for the lists, without a selection).
struct VehicleView {
  std::optional<int> cylinderOutputs;
  std::optional<bool> vEngineVisible;
  double cylinderCount = 0;
  std::optional<int> injectionTypeEntry;
  int p1Sensor = 0;
  std::optional<int> injectorType;
  std::optional<int> nozzle;
  int injectionDelayScroll = 0;
  double injectionDelayMs = 0;
  int doublePulseScroll = 0;
  double doublePulseMs = 0;
  double minGasTimeMs = 0;
};
// From the block, its unpacked flags and data table words 16 (minimum gas
// time) and 30 (detection value 8).
VehicleView vehicleView(const Block& b, const Flags& flags, const Flags2& flags2,
                        double minGasTimeWord, double detectionValue8);

}  // namespace config
