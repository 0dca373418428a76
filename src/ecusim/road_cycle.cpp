#include "ecusim/road_cycle.h"

#include <cmath>
#include <numbers>

namespace ecusim {

namespace {

constexpr double kIdleEnd = 10, kAccelerationEnd = 18, kCruiseEnd = 48, kDecelerationEnd = 56;

constexpr double kAccelerationTopRpm = 3200;
constexpr double kAccelerationMap = 800,
                 kAccelerationMapRise = 150;  // opening to wide open throttle
constexpr double kCruiseRpm = 3000, kCruiseRpmSwing = 500, kCruiseRpmPeriod = 15;
constexpr double kCruiseMap = 550, kCruiseMapSwing = 200, kCruiseMapPeriod = 10;
constexpr double kOverrunMap = 250;  // throttle shut while the car pushes the engine
constexpr double kOverrunEndRpm = 1000;

double along(double from, double to, double share) {
  return from + (to - from) * share;
}

double wave(double seconds, double period) {
  return std::sin(2 * std::numbers::pi * seconds / period);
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
  if (t < kCruiseEnd) {
    const double u = t - kAccelerationEnd;
    return {kCruiseRpm + kCruiseRpmSwing * wave(u, kCruiseRpmPeriod),
            kCruiseMap + kCruiseMapSwing * wave(u, kCruiseMapPeriod)};
  }
  const double share = (t - kCruiseEnd) / (kDecelerationEnd - kCruiseEnd);
  return {along(kCruiseRpm, kOverrunEndRpm, share), kOverrunMap};
}

}  // namespace ecusim
