#include "ecusim/road_cycle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ecusim {

namespace {

constexpr double kIdleEnd = 10, kAccelerationEnd = 18, kCruiseEnd = 48, kDecelerationEnd = 56;

constexpr double kAccelerationTopRpm = 3200;
constexpr double kAccelerationMap = 880, kAccelerationMapRise = 60;  // wide open throttle
// The cruise holds a load for a while, as on a road with hills: five
// stretches of six seconds, each reached over the first second of its own,
// the engine speed with the load.
constexpr std::array<double, 5> kCruiseMaps{525, 725, 425, 825, 625};
constexpr double kCruiseStretch = 6, kCruiseChange = 1;
constexpr double kCruiseLowMap = 400, kCruiseLowRpm = 2600, kCruiseRpmPerMbar = 900.0 / 400;
constexpr double kCruiseTopRpm = 3500;
constexpr double kCruiseRpm = 3000;  // where the deceleration starts
constexpr double kOverrunMap = 250;  // throttle shut while the car pushes the engine
constexpr double kOverrunEndRpm = 1000;

double along(double from, double to, double share) {
  return from + (to - from) * share;
}

double cruiseRpm(double mapMbar) {
  return std::min(kCruiseLowRpm + (mapMbar - kCruiseLowMap) * kCruiseRpmPerMbar, kCruiseTopRpm);
}

RoadPoint cruiseAt(double u) {
  const std::size_t k =
      std::min(static_cast<std::size_t>(u / kCruiseStretch), kCruiseMaps.size() - 1);
  const double into = u - static_cast<double>(k) * kCruiseStretch;
  const double from = k == 0 ? kAccelerationMap + kAccelerationMapRise : kCruiseMaps[k - 1];
  const double share =
      into >= kCruiseChange ? 1.0 : (1 - std::cos(std::numbers::pi * into / kCruiseChange)) / 2;
  const double map = along(from, kCruiseMaps[k], share);
  return {cruiseRpm(std::max(map, kCruiseLowMap)), map};
}

}  // namespace

RoadPoint roadCycleAt(double seconds, double idleRpm, double idleMapMbar) {
  const double t =
      std::fmod(std::fmod(seconds, kRoadCycleSeconds) + kRoadCycleSeconds, kRoadCycleSeconds);
  if (t < kIdleEnd || t >= kDecelerationEnd) return {idleRpm, idleMapMbar};
  if (t < kAccelerationEnd) {
    const double share = (t - kIdleEnd) / (kAccelerationEnd - kIdleEnd);
    return {along(idleRpm, kAccelerationTopRpm, share),
            kAccelerationMap + kAccelerationMapRise * share};
  }
  if (t < kCruiseEnd) return cruiseAt(t - kAccelerationEnd);
  const double share = (t - kCruiseEnd) / (kDecelerationEnd - kCruiseEnd);
  return {along(kCruiseRpm, kOverrunEndRpm, share), kOverrunMap};
}

}  // namespace ecusim
