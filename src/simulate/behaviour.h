#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ecusim/ecu_simulator.h"

namespace simulate {

// A way to start the simulated ECU that a test of the command line can ask
// for by name: how it starts and what it then does wrong.
struct Behaviour {
  ecusim::StartWith start = ecusim::StartWith::Program;
  std::function<void(ecusim::EcuSimulator&)> apply;
};

// Names: "normal", "without-program", "engine-on-gas" (the engine never
// runs on petrol), "refuses-gas" (every bank put on gas drops back to
// petrol after one frame), "bad-frames" (every live frame fails its check after
// the first few), "stores-wrongly" (a written byte is stored changed),
// "silent" (answers nothing). Nothing for an unknown name.
std::optional<Behaviour> behaviourNamed(const std::string& name);

}  // namespace simulate
