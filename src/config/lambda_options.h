#pragma once

#include <optional>

#include "config/config_codecs.h"

// The lambda page's options: sensor connection, RPM signal and RPM scaling,
// as they sit in the option flags. Pure functions.
namespace config {

// The three connection options, in list order.
enum class LambdaConnection { NotConnected, Connected, Oem };

// Flag 1 clear means no sensor whatever flag 15 says.
LambdaConnection lambdaConnection(const Flags& flags);
void selectLambdaConnection(Flags& flags, LambdaConnection c);

// The RPM signal option: 0 not connected, 1 connected.
int rpmSignalOption(const Flags2& flags2);
void selectRpmSignalOption(Flags2& flags2, int option);

// RPM scaling bits 2 and 3 of entry 51: `scaled` clear is normal; when set,
// the ECU doubles its RPM reading if `doubled` is set and halves it if not.
struct RpmScaling {
  std::uint8_t scaled = 0;
  std::uint8_t doubled = 0;
  bool operator==(const RpmScaling&) const = default;
};
enum class ScalingButton { Double, Halve };  // "RPM x 2", "RPM / 2"

RpmScaling rpmScaling(const Flags2& flags2);
void setRpmScaling(Flags2& flags2, RpmScaling s);
// The bits after a press; none when the ECU already scales that way.
std::optional<RpmScaling> pressedScaling(RpmScaling current, ScalingButton b);
// How the ECU changes its RPM reading: 1, 0.5 or 2.
double scalingFactor(RpmScaling s);
// What the live page multiplies the RPM it receives by, so that it shows the
// pending scaling before it reaches the ECU: the pending factor over the
// factor of the scaling last read from or written to the ECU. Once both
// agree it is 1, so no scaling is applied twice.
double rpmScale(RpmScaling pending, RpmScaling inEcu);

}  // namespace config
