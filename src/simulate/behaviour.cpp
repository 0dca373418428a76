#include "simulate/behaviour.h"

#include <limits>

namespace simulate {

namespace {

// Live frames up to this one pass, so that the ECU is found and its blocks
// read before the stream goes bad.
constexpr int kGoodFrames = 20;

}  // namespace

std::optional<Behaviour> behaviourNamed(const std::string& name) {
  using ecusim::EcuSimulator;
  if (name == "normal") return Behaviour{};
  if (name == "without-program") return Behaviour{ecusim::StartWith::NoProgram, {}};
  if (name == "engine-on-gas")
    return Behaviour{ecusim::StartWith::Program,
                     [](EcuSimulator& ecu) { ecu.engine->settings.waitFlag = true; }};
  if (name == "refuses-gas")
    return Behaviour{ecusim::StartWith::Program,
                     [](EcuSimulator& ecu) { ecu.engine->settings.refusesGas = true; }};
  if (name == "bad-frames")
    return Behaviour{ecusim::StartWith::Program,
                     [](EcuSimulator& ecu) { ecu.faults.badMarksFrom = kGoodFrames + 1; }};
  if (name == "stores-wrongly")
    return Behaviour{ecusim::StartWith::Program,
                     [](EcuSimulator& ecu) { ecu.faults.corruptWrittenConfigEntry = 10; }};
  if (name == "silent")
    return Behaviour{ecusim::StartWith::Program, [](EcuSimulator& ecu) {
                       ecu.faults.silentUntil = std::numeric_limits<platform::Nanos>::max();
                     }};
  return std::nullopt;
}

}  // namespace simulate
