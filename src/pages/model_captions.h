#pragma once

#include <array>

namespace pages {

// The captions of the petrol-time model's boxes on the calibration screen:
// the model's own names, the same in every language.
inline constexpr std::array<const char*, 4> kModelCaptions = {"Kmap", "Omap", "MapSlope",
                                                              "MapIntercept"};

}  // namespace pages
