#pragma once

#include <string>

// The calibration file page's names last used, as the fitter typed them
// (8-bit texts of the name boxes).
struct CalibrationFileState {
  std::string PathLevel1, PathLevel2, PathLevel3;
  // Without the extension, unless the fitter typed it.
  std::string CalFileName;
};
