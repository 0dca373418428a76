#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/live_frame.h"
#include "live/live_state.h"

// One live frame decoded once into the values every view of it takes: the
// data page, the injection times page, the fault window, the graphs, the
// recording and the command line. Values are in engineering units, rounded
// as they are shown and recorded.
namespace live {

// What the RPM box and a recording's RPM column hold while the engine is off.
inline constexpr const char* kEngineOffText = "C.OFF";

struct LiveReading {
  // The frame carried its 0x55 0x55 marks; nothing else is read from one
  // without them.
  bool Valid = false;

  // Engine speed as the RPM box shows it and the graph plots it: scaled as
  // the lambda page set, or the unscaled figure while the signal is missing.
  double Rpm = 0;
  bool EngineOff = false;      // "C.OFF"
  bool NoSpeedSignal = false;  // a wired speed signal is missing: " N.C. "
  // The RPM column of a recording: nothing while the engine is off; while
  // the signal is missing it keeps the last speed read.
  std::optional<double> RecordedRpm = 0.0;

  // Injection times of cylinders 1 to 8, in ms.
  std::array<double, 8> PetrolMs{};
  double GasMs = 0;
  // The nozzle correction of this frame in percent (nothing without gas and
  // petrol times), and the rounded mean of the last six frames, which is
  // plotted and recorded.
  std::optional<double> Correction;
  double CorrectionMean = 0;

  double MapCounts = 0;  // the manifold sensor's counts, for the OEM option
  double MapMbar = 0;
  double GasPressureMbar = 0;  // P1
  double DeltaPMbar = 0;       // P1 - MAP
  std::uint8_t LambdaRaw = 0;
  double LambdaVolts = 0;
  double WaterTempC = 0;
  double GasTempC = 0;
  bool WaterTempFaulty = false;
  bool GasTempFaulty = false;
  double BatteryVolts = 0;
  double FuelLevelVolts = 0;

  // The fuel the engine runs on and the fuel button's word for it, which a
  // recording keeps.
  bool OnPetrol = false;
  std::string FuelWord;

  unsigned StatusWord = 0;
  std::array<std::uint8_t, 16> FaultBits{};
  std::array<std::uint8_t, 16> StatusBits{};
  std::array<std::uint8_t, 8> TestBits{};
  std::array<std::uint8_t, 8> CorrectionBits{};

  // Fault flag bit 12: the ECU holds stored faults.
  bool faultsStored() const { return FaultBits[12] == 1; }
  // Injector bank b (0..3) runs on gas in the test mode.
  bool bankOnGas(int b) const { return TestBits[b] == 1; }
};

// What decoding takes besides the frame, for the length of the call (the
// fuel words stay the language's own, not copies).
struct LiveContext {
  // The option says a speed signal is wired (status bit 1 then tells it is there).
  bool speedSignalWired = false;
  // The lambda page's RPM factor, once a scaling button was used.
  std::optional<double> rpmScale;
  std::string_view petrolWord, gasWord;
};

// The values of one frame. Pure.
LiveReading decodeLive(const LiveFrame& frame, const LiveContext& context);

// Completes what spans frames (the correction's mean over six frames, the
// recorded speed while the signal is missing) and moves `state` on.
void carryOver(LiveReading& reading, LiveState& state);

}  // namespace live
