#pragma once

// The road calibration as a fitter does it after the automatic calibration:
// "YOL AYARI", one road cycle recorded on petrol and one on gas, the fit
// from the maps taken, the page left; and the mixture error of the result
// measured against the simulated car's truth.
#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "calibration/road_fit.h"
#include "calibration/road_maps_read.h"
#include "ecusim/ecu_simulator.h"
#include "ecusim/fuel_trim.h"
#include "ecusim/road_cycle.h"
#include "platform/sim/sim_event_loop.h"
#include "root/tool.h"

namespace roadfit {

// What the fitter's hands reach.
struct RoadRig {
  platform::sim::SimEventLoop& loop;
  Tool& tool;
  ecusim::EcuSimulator& ecu;
};

// Seconds the fitter waits after the switch to gas before recording, so the
// car's trim has settled.
inline constexpr int kSettleMs = 5000;

inline void click(const RoadRig& rig, form::Control& c) {
  rig.loop.run([&] { c.click(); });
}

// Opens the road page on the driving car and records one cycle on petrol and
// one on gas.
inline void recordRoadMaps(const RoadRig& rig) {
  form::Form1& f = rig.tool.forms.form1;
  rig.ecu.engine->settings.drive = true;
  f.Command11.setVisible(true);
  click(rig, f.Command11);
  rig.loop.runForMs(1000);
  const int cycleMs = static_cast<int>(ecusim::kRoadCycleSeconds * 1000);
  click(rig, f.Command35);
  rig.loop.runForMs(cycleMs);
  click(rig, f.Command35);
  click(rig, f.Command51);  // to gas
  rig.loop.runForMs(kSettleMs);
  click(rig, f.Command35);
  rig.loop.runForMs(cycleMs);
  click(rig, f.Command35);
}

// The fit's button, confirmed (the simulated dialogs answer OK), the re-plot
// awaited and the page left: the tool's values hold the result.
inline void takeFitAndLeave(const RoadRig& rig) {
  form::Form1& f = rig.tool.forms.form1;
  click(rig, f.CommandRoadFit);
  rig.loop.runForMs(3100);
  click(rig, f.Command66);
  rig.loop.runForMs(1000);
}

// The largest petrol-time error, in percent, of the MAP bands from 300 to
// 950 mbar that the petrol map covers, with `gain` and `offset` on the car
// of `truth`: at each band's median petrol time t_p the trim settles the
// gas at Q + (t_p - Q*) M* / M.
inline double largestBandErrorPct(const std::vector<calibration::MapPoint>& petrol,
                                  const ecusim::BankTruth& truth, double gain, double offset) {
  std::map<int, std::vector<double>> bands;
  for (const calibration::MapPoint& p : calibration::settledPoints(petrol))
    if (p.x >= calibration::kFitRangeFromMbar && p.x < calibration::kFitRangeToMbar)
      bands[static_cast<int>(p.x / calibration::kFitBandMbar)].push_back(p.y);
  double largest = 0;
  for (auto& [band, times] : bands) {
    if (times.size() < static_cast<std::size_t>(calibration::kMinBandPoints)) continue;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double tp = times[times.size() / 2];
    const double onGas = offset + (tp - truth.offsetMs) * truth.gain / gain;
    largest = std::max(largest, std::abs(onGas / tp - 1) * 100);
  }
  return largest;
}

// The petrol map the run recorded (the previous map once the page was left).
inline std::vector<calibration::MapPoint> recordedPetrolMap(const std::filesystem::path& folder) {
  const auto maps = calibration::readRoadMaps(folder);
  if (const auto* read = std::get_if<calibration::RoadMaps>(&maps))
    return read->petrol.empty() ? read->previous : read->petrol;
  return {};
}

}  // namespace roadfit
