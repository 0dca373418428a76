#pragma once

#include <optional>

#include "calibration/calibration_values.h"

// The arithmetic of the road calibration: where a point lies on the two
// plots, which frames count, and the gain and offset steps.
namespace calibration {

// A pixel position; columns are whole, rows keep the time's fraction.
struct PlotPoint {
  double x = 0;
  double y = 0;
};

// The main plot's axes: MAP in mbar along x, petrol time in ms along y.
inline constexpr double kMainPlotMinMap = 100;
inline constexpr double kMainPlotMaxMap = 1066;
inline constexpr double kMainPlotMaxTime = 20;

// The main plot (about 100 to 1066 mbar, 0 to 20 ms) and the zoom plot of the
// low-load corner (100 to 591 mbar, 0 to 5.4 ms).
PlotPoint mainPlotPoint(double mapMbar, double petrolTimeMs);
PlotPoint zoomPlotPoint(double mapMbar, double petrolTimeMs);

struct RpmWindow {
  double MapRpmMin = 0;
  double MapRpmMax = 6000;
};
// The window of the list item: 0 gives 0 to 6000 rpm, 1 gives 2500 to 3500.
RpmWindow rpmWindowOf(int item);
// Both bounds belong to the window.
bool inWindow(const RpmWindow& window, double rpm);

// One road run on one bank (1 or 2): the values recorded gas points were
// taken with, and the values the steps move.
struct RoadRun {
  int bank = 1;
  double RecordedGain = 0;
  double RecordedOffset = 0;
  double MapGain = 0;
  double MapOffset = 0;
  double MapIdleTime = 0;
  double MapIdleGasTime = 0;
  int gainSteps = 0;    // Text24(1)
  int offsetSteps = 0;  // Text26(1)
};

// Starts a run on `bank`; anything but 2 is bank 1.
RoadRun startRoadRun(const CalibrationValues& values, int bank);

// One gain step of ±0.01 about the idle pivot, or nothing when the new gain
// leaves 0.10 to 3.95 or the offset it needs leaves ±6 ms.
std::optional<RoadRun> gainStep(const RoadRun& run, bool up);

// One offset step (`leaner`: -0.05 ms, else +0.05 ms) that moves the pivot,
// or nothing when the new offset leaves ±6 ms.
std::optional<RoadRun> offsetStep(const RoadRun& run, bool leaner);

// Where a recorded gas point's petrol time lies with the run's present gain
// and offset; nothing when that gain is 0.
std::optional<double> replottedPetrolTime(const RoadRun& run, double petrolTimeMs);

// The run's values become the calibration of its bank.
CalibrationValues storeRoadRun(CalibrationValues values, const RoadRun& run);

}  // namespace calibration
