#pragma once

#include <array>
#include <cstdint>

// Variables that every window shares.
struct SharedState {
  // The pending task of the live or calibration cycle; compared by exact value.
  float TaskCode = 0;
  // The task that the prompt window's "TAMAM" starts.
  std::uint8_t NextTaskCode = 0;
  // Keeps a task code across a two-frame fuel switch.
  std::uint8_t SavedTaskCode = 0;
  // The ECU's data table: 42 words, each a whole number 0 to 65535.
  std::array<double, 42> DataTable{};
};
