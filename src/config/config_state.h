#pragma once

#include <array>
#include <cstdint>

// Values computed from the injector fields of the configuration block; kept
// for the pages that use them, not shown on their own.
struct InjectorFigures {
  double GasBattSlope = 0;     // per volt
  double GasBattBase = 0;      // ms
  double PetrolBattSlope = 0;  // per volt
  double PetrolBattBase = 0;   // ms
  double PeakSlope = 0;        // ms per volt
  double PeakBase = 0;         // ms at 0 V
  double HoldSlope = 0;        // duty per volt
  double HoldBase = 0;         // duty at 0 V
  double Frequency = 0;        // 2000 / frequency code
  double FlowConstant = 0;
  double GasDeadTime = 0;  // ms
};

// The ECU's configuration block and its unpacked working forms.
struct ConfigState {
  static constexpr int kEntries = 81;

  // Entries 0 to 80, each a whole number 0 to 255.
  std::array<double, kEntries> ConfigBlock{};
  // Bits of entries 19 and 20 (flags 0 to 15) and of entry 51, one per entry.
  std::array<std::uint8_t, 16> OptionFlags{};
  std::array<std::uint8_t, 8> OptionFlags2{};
  // 1 while the decoders set HScroll4 and HScroll5, so that their change
  // handlers leave the block alone.
  std::uint8_t SuppressScrollEvents = 0;
  InjectorFigures figures;
};
