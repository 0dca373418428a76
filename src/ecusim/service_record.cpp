/*
 * Counts the service command frames the simulated ECU received by matching their three bytes
 * exactly; a frame that matches nothing leaves the record unchanged.
 */
#include "ecusim/service_record.h"

namespace ecusim {

void ServiceRecord::note(const std::array<std::uint8_t, 3>& frame) {
  using F = std::array<std::uint8_t, 3>;
  if (frame == F{0x24, 0x69, 0x37}) {
    ++switchTests;
  } else if (frame == F{0x43, 0xA8, 0x45}) {
    ++faultClears;
  } else if (frame[0] == 0x19 && frame[1] == 0x70) {
    if (frame[2] == 0x14) ++valvePulses;
    // Frames 19 70 01 to 19 70 08 count for injectors 1 to 8; 19 70 14 counts only as a valve
    // pulse.
    if (frame[2] >= 1 && frame[2] <= 8) ++injectorPulses[frame[2] - 1];
  } else if (frame == F{0x21, 0x21, 0x14}) {
    ++testModeStarts;
    inTestMode = true;
  } else if (frame == F{0x21, 0x21, 0x00}) {
    inTestMode = false;
  }
}

}  // namespace ecusim
