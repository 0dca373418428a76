/*
 * Turns an element-test option into the actuator frame that one test tick sends.
 */
#include "tools/element_commands.h"

namespace tools {

namespace {
constexpr std::uint8_t kValveCode = 0x14;
}

std::optional<frames::Frame> tickCommand(int option) {
  if (option == kValveOption) return frames::actuator(kValveCode);
  if (option >= kFirstInjectorOption && option <= kLastOption)
    return frames::actuator(static_cast<std::uint8_t>(option - kFirstInjectorOption + 1));
  return std::nullopt;
}

}  // namespace tools
