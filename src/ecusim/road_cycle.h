#pragma once

namespace ecusim {

// Where the driver puts the engine at one moment of the road cycle.
struct RoadPoint {
  double rpm;
  double mapMbar;
};

// Length of one road cycle: idle, acceleration, cruise, deceleration, idle.
inline constexpr double kRoadCycleSeconds = 60;

// The engine speed and manifold pressure the driver asks for `seconds` into
// the repeating road cycle; idle is at `idleRpm` and `idleMapMbar`. Over one
// cycle the manifold pressure covers about 250 to 950 mbar; the cruise holds
// five loads from 425 to 825 mbar for six seconds each and keeps between 2500
// and 3500 RPM.
RoadPoint roadCycleAt(double seconds, double idleRpm, double idleMapMbar);

}  // namespace ecusim
