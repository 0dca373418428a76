#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/serial_device.h"

namespace ecusim {

using platform::Nanos;

// The ECU's program memory and its loader. Opening the program area erases
// the program; the bytes that follow are stored in order until the area is
// full or the sender pauses too long; a commit of a full area makes the
// program run again.
class ProgramMemory {
 public:
  static constexpr std::size_t kSize = 24000;
  // Longer than the loader's pause between the opening and the first block.
  static constexpr Nanos kByteTimeout = 3000 * platform::kMillisecond;

  explicit ProgramMemory(bool installed);

  bool installed() const { return installed_; }
  // Whether bytes arriving at `now` are still taken as program data.
  bool receiving(Nanos now) const { return receiving_ && now - lastByteAt_ <= kByteTimeout; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t received() const { return received_; }

  // Erases the program and takes the bytes that follow.
  void open(Nanos now);
  // Whether `byte`, arriving at `now`, is program data; stores it if so.
  bool take(std::uint8_t byte, Nanos now);
  // Runs the stored program if the whole area was written since the opening.
  void commit();

 private:
  std::vector<std::uint8_t> bytes_;
  bool installed_;
  bool receiving_ = false;
  std::size_t received_ = 0;
  Nanos lastByteAt_ = 0;
};

}  // namespace ecusim
