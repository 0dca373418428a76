#pragma once

#include <array>

#include "calibration/data_table.h"
#include "common/numeric.h"

namespace pages {

// The captions of the petrol-time model's boxes on the calibration screen:
// the model's own names, the same in every language.
inline constexpr std::array<const char*, 4> kModelCaptions = {"Kmap", "Omap", "MapSlope",
                                                              "MapIntercept"};

// A model value as its box shows it: Kmap to 4 decimals, Omap to 3, the MAP
// sensor's line as it is.
inline double shownModelValue(int word, double value) {
  switch (word) {
    case data_table::Kmap:
      return numeric::round(value, 4);
    case data_table::Omap:
      return numeric::round(value, 3);
    default:
      return value;
  }
}

}  // namespace pages
