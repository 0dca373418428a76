#pragma once

#include <string>

#include "calibration/road_fit.h"
#include "calibration/road_maps_read.h"
#include "lang/language_state.h"

// The texts the road page and the command line give for a fit that was not
// made, in the language's code page.
namespace pages {

// Why no fit was made: where to drive more, or that the maps give no line;
// bands left out for the car's trim are named first, since driving more does
// not bring them back.
std::string roadFitRefusalText(const LanguageState& lang, const calibration::RoadFit& fit);

// How many bands the fit left out because the car's trim was near its limit
// there, and what to do; empty when none.
std::string beyondTrimText(const LanguageState& lang, const calibration::RoadFit& fit);

// A figure of the fit with `decimals` decimals and a point; one that rounds
// to zero shows no minus sign.
std::string fixedText(double value, int decimals);

// Which map file is damaged and where, after the message entry `lead` (what
// was not done because of it).
std::string mapFileFaultText(const LanguageState& lang, int lead,
                             const calibration::MapFileFault& fault);

}  // namespace pages
