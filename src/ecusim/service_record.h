#pragma once

#include <array>
#include <cstdint>

namespace ecusim {

// What the service commands had the ECU do, for a test to look at.
struct ServiceRecord {
  int switchTests = 0;                  // changeover switch tests (24 69 37)
  int valvePulses = 0;                  // gas solenoid valve pulses (19 70 14)
  std::array<int, 8> injectorPulses{};  // gas injector n pulses (19 70 0n), injector 1 first
  int faultClears = 0;                  // stored faults deleted (43 A8 45)
  int testModeStarts = 0;               // test or flow-test modes entered (21 21 14)
  bool inTestMode = false;              // until 21 21 00

  // Notes a command frame the ECU received; other frames change nothing.
  void note(const std::array<std::uint8_t, 3>& frame);
};

}  // namespace ecusim
