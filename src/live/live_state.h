#pragma once

#include <array>
#include <cstdint>
#include <optional>

// State of the live-data cycle and of the data page it feeds.
// What a recording counts per recorded frame: the ECU's streaming pace.
inline constexpr double kRecordFrameSeconds = 0.2;

struct LiveState {
  // Live frames and keep-alive timer events since the last keep-alive frame.
  std::uint8_t FrameCounter = 0;
  // 1 = the data page was left; the fuel switch to petrol then stops the stream.
  std::uint8_t DiagExitPending = 0;
  // Seconds of the running recording; 0.2 per recorded frame.
  float RecordClock = 0;

  // Set while the injection times page is open.
  std::uint8_t InjTimesPageActive = 0;

  // Shared by every faulty sensor box, so two faults blink twice as fast.
  std::uint8_t BlinkCounter = 0;
  // The last six nozzle correction percentages.
  std::array<float, 6> CorrectionRing{};
  std::uint8_t CorrectionRingIndex = 0;
  // The speed a recording holds while the speed signal is missing; nothing
  // stands for the engine off.
  std::optional<double> RecordedRpm = 0.0;

  // Graphs: pixel row of each graphable value (0 RPM, 1 TonP, 2 TonG, 3 MAP,
  // 4 P1, 5 DeltaP, 6 lambda, 10 correction), the current column, and per
  // graph 1..4 (index 0..3) its state.
  std::array<std::int16_t, 11> GraphY{};
  std::int16_t GraphX = 3;
  std::array<std::int16_t, 4> GraphPrevY{};
  std::array<std::uint8_t, 4> GraphOn{}, GraphStarted{}, GraphSource{};
  std::array<int, 4> GraphLineWidth{2, 2, 2, 2};
  // Per value box: 0 = not plotted, else its graph number.
  std::array<std::uint8_t, 17> BoxGraph{};
  // Lambda row scaling; no graph assignment sets them, so the row stays fixed.
  double LambdaGraphOffset = 0, LambdaGraphScale = 0;
};
