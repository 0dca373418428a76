#pragma once

#include <optional>
#include <span>
#include <string>

#include "ecusim/engine_model.h"

namespace ecusim {

// A simulated car that behaves like a real one on the road: a fuel trim that
// takes about a second and stops at ±25 %, a petrol map shaped by the
// engine's breathing rather than a straight line, acceleration enrichment and
// overrun cut-off; each car with its own true gain and offset.
struct Car {
  const char* name;
  BankTruth truth;
  // Engine size: the petrol time per mbar scales with it.
  double fuelScale;
};

std::span<const Car> cars();
std::optional<Car> carNamed(const std::string& name);
// The names, comma-separated, for a usage line.
std::string carNames();

// The settings of `car` on top of `s` (both banks get the car's truth).
void applyCar(EngineSettings& s, const Car& car);

}  // namespace ecusim
