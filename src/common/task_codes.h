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
// Automatic calibration: petrol sampling at idle without load (1) and with
// load (2); the preparation before the gas passes (144, 145); the gas passes
// (103, 105) and the cylinder switching between them (104, 106).
inline constexpr float kUnloadedPetrol = 1;     // 1
inline constexpr float kLoadedPetrol = 2;       // 2
inline constexpr float kUnloadedPrepare = 144;  // 144
inline constexpr float kLoadedPrepare = 145;    // 145
inline constexpr float kUnloadedPass = 103;     // 103
inline constexpr float kUnloadedSwitch = 104;   // 104
inline constexpr float kLoadedPass = 105;       // 105
inline constexpr float kLoadedSwitch = 106;     // 106
// Manual calibration running (its boxes show averages), road calibration running.
inline constexpr float kManualRunning = 26;  // 26
inline constexpr float kRoadRunning = 126;   // 126
// All cylinders to petrol (28) or to gas (30), then the saved task again.
inline constexpr float kAllToPetrol = 28;  // 28
inline constexpr float kAllToGas = 30;     // 30
// Leaving: petrol, end of test mode, stop the stream: 111 -> 71 -> 72 -> 13.
inline constexpr float kLeave = 111;       // 111
inline constexpr float kLeaveSecond = 71;  // 71
inline constexpr float kLeaveThird = 72;   // 72
inline constexpr float kLeaveStop = 13;    // 13
// After a lost link: the same three commands, then the interrupted half's
// gas part again: 112 -> 171 -> 172 -> 113.
inline constexpr float kRestart = 112;        // 112
inline constexpr float kRestartSecond = 171;  // 171
inline constexpr float kRestartThird = 172;   // 172
inline constexpr float kRestartPhase = 113;   // 113

}  // namespace task
