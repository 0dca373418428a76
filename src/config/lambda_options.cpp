/*
 * Reads and writes the lambda page's options as single bytes of the two flag arrays. The
 * connection comes from flags 1 and 15, the RPM signal from entry 1 of flags2 and the RPM scaling
 * from entries 2 and 3, with the button logic and factors built on them.
 */
#include "config/lambda_options.h"

namespace config {

LambdaConnection lambdaConnection(const Flags& flags) {
  if (flags[1] == 0) return LambdaConnection::NotConnected;
  return flags[15] != 0 ? LambdaConnection::Oem : LambdaConnection::Connected;
}

void selectLambdaConnection(Flags& flags, LambdaConnection c) {
  flags[1] = c == LambdaConnection::NotConnected ? 0 : 1;
  // Both flags are written on every call, so flag 15 is set only while Oem is chosen.
  flags[15] = c == LambdaConnection::Oem ? 1 : 0;
}

int rpmSignalOption(const Flags2& flags2) {
  return flags2[1] != 0 ? 1 : 0;
}

void selectRpmSignalOption(Flags2& flags2, int option) {
  flags2[1] = option != 0 ? 1 : 0;
}

RpmScaling rpmScaling(const Flags2& flags2) {
  return {flags2[2], flags2[3]};
}

void setRpmScaling(Flags2& flags2, RpmScaling s) {
  flags2[2] = s.scaled;
  flags2[3] = s.doubled;
}

std::optional<RpmScaling> pressedScaling(RpmScaling current, ScalingButton b) {
  // Example: while the ECU doubles ({1, 1}), "RPM / 2" gives {0, 1}, which is normal with bit 3
  // kept.
  const std::uint8_t towardsDouble = b == ScalingButton::Double ? 1 : 0;
  // From normal the ECU starts scaling the pressed way.
  if (current.scaled == 0) return RpmScaling{1, towardsDouble};
  // Scaling the other way: back to normal, bit 3 kept.
  if (current.doubled != towardsDouble) return RpmScaling{0, current.doubled};
  return std::nullopt;
}

double scalingFactor(RpmScaling s) {
  if (s.scaled == 0) return 1;
  return s.doubled != 0 ? 2 : 0.5;
}

double rpmScale(RpmScaling pending, RpmScaling inEcu) {
  // Pending doubling while the ECU still halves gives 2 / 0.5 = 4.
  return scalingFactor(pending) / scalingFactor(inEcu);
}

}  // namespace config
