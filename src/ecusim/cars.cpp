/*
 * Holds the fixed list of simulated cars and copies one car's settings into the engine model's
 * settings; cars are found by exact, case-sensitive name.
 */
#include "ecusim/cars.h"

#include <array>

namespace ecusim {

namespace {

// Shared by every car; only truth and fuelScale differ from car to car.
constexpr double kCarTrimSeconds = 1.0;
constexpr double kCarTrimLimit = 0.25;

constexpr std::array<Car, 4> kCars{{
    {"hatchback", {1.30, 0.60}, 1.00},
    {"estate", {1.60, 0.60}, 1.15},
    {"van", {0.85, -0.40}, 1.30},
    {"saloon", {1.05, 0.20}, 0.90},
}};

}  // namespace

std::span<const Car> cars() {
  return kCars;
}

std::optional<Car> carNamed(const std::string& name) {
  for (const Car& car : kCars)
    if (name == car.name) return car;
  return std::nullopt;
}

std::string carNames() {
  std::string names;
  // Gives "hatchback, estate, van, saloon".
  for (const Car& car : kCars) names += (names.empty() ? "" : ", ") + std::string(car.name);
  return names;
}

void applyCar(EngineSettings& s, const Car& car) {
  // Both banks get the same truth; fields of s not set here keep their values.
  s.truth = {car.truth, car.truth};
  s.trimSeconds = kCarTrimSeconds;
  s.trimLimit = kCarTrimLimit;
  s.petrolMap = PetrolMap::Engine;
  s.fuelScale = car.fuelScale;
  s.transients = true;
}

}  // namespace ecusim
