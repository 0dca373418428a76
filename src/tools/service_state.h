#pragma once

#include <cstdint>

// State of the service tools: the element test, the flow test and the fault
// list.
struct ServiceState {
  // Ticks of Timer5 in the running element test.
  std::uint8_t TestTickCount = 0;
  // The valve and injector notice was shown since the page was opened.
  std::uint8_t TestNoticeShown = 0;
  // The injector flow test runs in the ECU.
  std::uint8_t FlowTestActive = 0;
  // The faults were deleted and no frame has yet shown the ECU without any.
  std::uint8_t FaultClearUnconfirmed = 0;
};
