#pragma once

#include <array>
#include <cstdint>

#include "common/numeric.h"

// The values of the data page, one row each: the box Text6(box) with its
// caption Label23(box), the slot a recording keeps it in, and how a graph
// plots it. The display, the graphs, the design and the window's layout all
// iterate this table, so a channel is added or changed in one place.
namespace data_channels {

// The lowest row of a graph picture.
inline constexpr int kGraphBottom = 303;

struct Channel {
  int box;
  const char* caption;     // design caption of Label23(box); the language file replaces some
  int recordSlot;          // its place in a recording's line
  const char* graphTitle;  // nullptr: it cannot be plotted
  // Scale label k (1 to 10, top first) reads top - k * step; a wide line
  // plots on the second background with a label at every second step only.
  double scaleTop, scaleStep;
  bool wideLine;
  // The picture row of a value.
  std::int16_t (*row)(double value);
};

namespace rows {
inline std::int16_t whole(double v) {
  return static_cast<std::int16_t>(numeric::round(v));
}
inline std::int16_t rpm(double v) {
  return static_cast<std::int16_t>(kGraphBottom - static_cast<int>(numeric::round(v)) / 20);
}
inline std::int16_t time(double v) {
  return whole(kGraphBottom - v * 15);
}
inline std::int16_t map(double v) {
  return static_cast<std::int16_t>(kGraphBottom - static_cast<int>(v) / 4);
}
inline std::int16_t gasPressure(double v) {
  return static_cast<std::int16_t>(kGraphBottom - static_cast<int>(v) / 10);
}
inline std::int16_t deltaP(double v) {
  return static_cast<std::int16_t>(kGraphBottom - static_cast<int>(v * 3) / 20);
}
inline std::int16_t nozzle(double v) {
  return whole(243 - v * 4);
}
inline std::int16_t none(double) {
  return kGraphBottom;
}
}  // namespace rows

inline constexpr std::array<Channel, 11> kChannels{{
    {0, "RPM", 0, "RPM", 6000, 600, false, rows::rpm},
    {1, "TonP.", 1, "Tonb.", 20, 2, false, rows::time},
    {2, "TonG.", 2, "Tong.", 20, 2, false, rows::time},
    {3, "MAP", 3, "MAP", 1200, 120, false, rows::map},
    {4, "P1", 4, "P1", 3000, 300, false, rows::gasPressure},
    {5, "DeltaP", 5, "DeltaP", 2000, 200, false, rows::deltaP},
    {7, "Twater", 7, nullptr, 0, 0, false, rows::none},
    {8, "Tgas", 8, nullptr, 0, 0, false, rows::none},
    {9, "Vbatt", 9, nullptr, 0, 0, false, rows::none},
    {10, "Nozul", 10, "Nozul", 60, 7.5, true, rows::nozzle},
    // The ECU's status word, shown in the expert view only.
    {16, "Status", -1, nullptr, 0, 0, false, rows::none},
}};

// The lamps beside the values: box Text6(box), caption Label23(label).
struct Lamp {
  int box, label;
  const char* caption;
};
inline constexpr std::array<Lamp, 3> kLamps{{
    {11, 15, "Tip-in"},
    {12, 12, "Tip-out"},
    {15, 14, "R.T.P"},
}};

// The channel shown in box `box`, or nullptr.
inline const Channel* channelOfBox(int box) {
  for (const Channel& c : kChannels)
    if (c.box == box) return &c;
  return nullptr;
}

}  // namespace data_channels
