#pragma once

// The idle pivot: a change of gain M keeps the gas-side time
// (petrol time - Q) x M at the idle petrol time, by moving the offset Q.
namespace calibration {

// (petrolTime - offset) x gain: the gas-side time that belongs to a petrol time.
double gasSideTime(double petrolTime, double offset, double gain);

// The offset that keeps `idleGasTime` at `idlePetrolTime` for `gain` (which
// callers keep at 0.1 or more).
double pivotOffset(double idlePetrolTime, double idleGasTime, double gain);

}  // namespace calibration
