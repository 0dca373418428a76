#pragma once

#include <optional>
#include <vector>

#include "calibration/map_files.h"
#include "calibration/road_map.h"

// The gain and offset that put the gas cloud of the road maps on the petrol
// cloud, computed from the recorded points. On gas the car's own fuel trim
// brings the mixture right, so at the same manifold pressure the petrol time
// on gas t_g and on petrol t_p obey (t_g - Q) M = (t_p - Q*) M*: a straight
// line t_p = a + b t_g through the band centres gives M* = M / b and
// Q* = a + Q b. The result is a plain value that pages, the command line and
// reports show as they like.
namespace calibration {

// One MAP band of the evidence. Errors are (gas - petrol) / petrol x 100 of
// the band centres: positive when on gas the car's controller commands more
// petrol time than on petrol (the gas mixture was lean).
struct RoadFitBand {
  double fromMbar = 0;  // inclusive
  double toMbar = 0;    // exclusive
  int petrolPoints = 0;
  int gasPoints = 0;
  // Both clouds hold enough points here for the band to count.
  bool evidence = false;
  // On gas the car's trim was beyond kMaxTrimPct here: near its limit it may
  // have stopped short of the mixture, so the band is left out of the fit.
  bool beyondTrim = false;
  std::optional<double> petrolMs;  // centre (median) of each cloud
  std::optional<double> gasMs;
  std::optional<double> errorBeforePct;  // with the gain and offset recorded
  std::optional<double> errorAfterPct;   // with the fitted gain and offset,
                                         // for the bands the fit used
};

enum class RoadFitVerdict {
  Fitted,
  // Fewer than kMinFitBands bands, or less than kMinFitSpanMbar between them.
  NotEnoughEvidence,
  // The band centres give no line with a rising slope (a gas map recorded on
  // another road, or with the gain and offset changed midway).
  NoLine,
};

struct RoadFit {
  RoadFitVerdict verdict = RoadFitVerdict::NotEnoughEvidence;
  // The gain and offset the gas map was recorded with.
  double recordedGain = 0;
  double recordedOffsetMs = 0;
  // The result, inside the road page's limits; set only when Fitted.
  double gain = 0;
  double offsetMs = 0;
  // The result had to be brought inside those limits.
  bool limited = false;
  // The result in the road page's steps from the recorded values: gain steps
  // of 0.01, offset steps of 0.05 ms counted as the page counts them (one up
  // for each step leaner, that is 0.05 ms less offset).
  int gainSteps = 0;
  int offsetSteps = 0;
  // Every band from the lowest to the highest that holds a point, in order.
  std::vector<RoadFitBand> bands;
  // How many bands were left out because the trim was beyond kMaxTrimPct.
  int bandsBeyondTrim = 0;
  // Where driving more would give the evidence that is missing (when
  // NotEnoughEvidence): the longest stretch without evidence in the range
  // the road calibration serves.
  double driveMoreFromMbar = 0;
  double driveMoreToMbar = 0;
};

// The choices of the fit, named so that the page and the notes can say them.
inline constexpr double kFitBandMbar = 50;
inline constexpr int kMinBandPoints = 5;
inline constexpr int kMinFitBands = 3;
// A car's fuel trim corrects up to about 25 %; a band whose gas cloud lies
// further than this from its petrol cloud may show the trim's limit rather
// than the mixture.
inline constexpr double kMaxTrimPct = 20;
inline constexpr double kMinFitSpanMbar = 200;
// The range the road calibration serves; refusals point into it.
inline constexpr double kFitRangeFromMbar = 300;
inline constexpr double kFitRangeToMbar = 950;

// The road maps as recorded: each sequence holds consecutive frames in order
// (a current map, a previous map), so a jump of MAP can be recognised in it.
struct RoadEvidence {
  std::vector<std::vector<MapPoint>> petrol;
  std::vector<MapPoint> gas;
  double recordedGain = 0;
  double recordedOffsetMs = 0;
};

// The points of one sequence that show a settled mixture: a line follows a
// jump of MAP (while the car's trim still catches up) or an injection cut
// (overrun) it is left out.
std::vector<MapPoint> settledPoints(const std::vector<MapPoint>& sequence);

RoadFit fitRoadMaps(const RoadEvidence& evidence);

// How a band's error reads: inside ±2 %, inside ±4 %, beyond, or not known
// (too few points).
enum class BandGrade { NoEvidence, Good, Fair, Poor };
BandGrade gradeOf(const std::optional<double>& errorPct);

// The road run with the fit's gain and offset, as the step buttons would
// leave it (the counters show the equivalent steps).
RoadRun withFit(const RoadRun& run, const RoadFit& fit);

}  // namespace calibration
