#pragma once

// Task codes: what the live cycle does after the next frame. Pages set
// TaskCode; the cycle carries the task out between frames. The number of each
// code is its value on the wire of the design, kept for readers who search it.
namespace task {

inline constexpr float kNone = 0;
// Petrol check: prompt while the ECU waits (21), back to petrol (75), stop (22).
inline constexpr float kPetrolCheck = 21;          // 21
inline constexpr float kPetrolCheckToPetrol = 75;  // 75
inline constexpr float kPetrolCheckStop = 22;      // 22
// Stop the stream directly, without a send gap.
inline constexpr float kStopStream = 23;  // 23
// Left a settings page: nothing to do, a running stream goes on.
inline constexpr float kLeaveSettings = 13;  // 13
// Lambda calibration under way: nothing to do while it waits.
inline constexpr float kLambdaCalibrating = 27;  // 27
// Write one record of the running recording.
inline constexpr float kRecord = 29;  // 29
// Delete the stored faults.
inline constexpr float kDeleteFaults = 115;  // 115
// Injection times page: leave (200), enter (220, then 320).
inline constexpr float kInjTimesLeave = 200;        // 200
inline constexpr float kInjTimesEnter = 220;        // 220
inline constexpr float kInjTimesEnterSecond = 320;  // 320
// Injection times page: bank buttons, to gas from petrol and back.
inline constexpr float kBank1ToGas = 214;     // 214
inline constexpr float kBank2ToGas = 223;     // 223
inline constexpr float kBank2ToPetrol = 232;  // 232
inline constexpr float kBank1ToPetrol = 241;  // 241
inline constexpr float kBank3ToGas = 256;     // 256
inline constexpr float kBank3ToPetrol = 265;  // 265
inline constexpr float kBank4ToGas = 278;     // 278
inline constexpr float kBank4ToPetrol = 287;  // 287
// The data page's fuel switch, one command per frame:
// petrol 328 -> 327 -> saved; gas 330 -> 331 -> saved.
inline constexpr float kFuelPetrolSecond = 327;  // 327
inline constexpr float kFuelToPetrol = 328;      // 328
inline constexpr float kFuelToGas = 330;         // 330
inline constexpr float kFuelGasSecond = 331;     // 331

// ---- Calibration stream ----

}  // namespace task
