#pragma once

#include <cstdint>

#include "platform/core/serial_device.h"

namespace ecusim {

// The tank's level sender wired to the ECU's fuel level input.
struct FuelSender {
  bool fitted = false;
  // 0 empty to 100 full.
  double levelPercent = 50;
};

// The ECU averages the sender over this much of a stream before it reports a
// level (status bit 2): a sloshing tank gives no reading at once.
inline constexpr platform::Nanos kSenderSettle = 1000 * platform::kMillisecond;

// The fuel level input's byte for a level: the sender gives 0.5 V empty to
// 4.5 V full, read as 128 + 24 per volt.
std::uint8_t senderRaw(double levelPercent);

}  // namespace ecusim
