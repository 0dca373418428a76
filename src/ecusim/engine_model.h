#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "ecusim/live_values.h"
#include "platform/core/serial_device.h"

namespace ecusim {

using platform::Nanos;

// Where the ECU keeps the gain M and the offset Q of bank 1 and bank 2 in its
// data table.
constexpr std::array<int, 2> kGainWord{3, 15};
constexpr std::array<int, 2> kOffsetWord{4, 17};
// The data table words in which the ECU keeps its stored faults.
constexpr int kFirstFaultWord = 7;
constexpr int kLastFaultWord = 10;

// The gain and offset that would make one bank's gas injection deliver
// exactly the fuel of the petrol injection it replaces.
struct BankTruth {
  double gain = 1.30;
  double offsetMs = 0.60;
};

// What a test or the simulator's user may set; read at every step unless noted.
struct EngineSettings {
  std::uint32_t seed = 1;
  // Coolant at running temperature from the first step (read when the model is made).
  bool startWarm = false;
  // The key is turned at this time: the engine cranks, then idles. Unset: engine off.
  std::optional<Nanos> keyOnAt = Nanos{0};
  double ambientC = 20.0;
  double idleRpm = 800.0;
  // 0 idle without load to 1 full load; raises the manifold pressure.
  double load = 0.0;
  std::uint8_t fuelLevelRaw = 150;
  // The true M and Q of bank 1 (injectors 1 to 4) and bank 2 (injectors 5 to 8).
  std::array<BankTruth, 2> truth{};
  // Status bit 2.
  bool waitFlag = false;
  // Status bit 7; unset: set while any bank runs on gas.
  std::optional<bool> gasFlag;
  // Status bit 15.
  bool returnToPetrol = false;
};

// The engine and the car's own petrol controller behind the ECU, advanced in
// steps of simulated time. It answers the fuel and bank commands the ECU
// receives and gives the live values the ECU reports. Deterministic: its noise
// comes from its own generator seeded by the settings.
class EngineModel {
 public:
  explicit EngineModel(EngineSettings s = {});

  EngineSettings settings;

  // A three-byte command frame the ECU received; the model takes the fuel
  // switch (16 16 n) and the ECU commands (21 21 n), and ignores the rest.
  void command(const std::array<std::uint8_t, 3>& frame);

  // Advances the engine to `now` and gives the live values, with M and Q and
  // the stored faults from the ECU's data table and the ECU's cylinder outputs.
  LiveValues step(Nanos now, const std::array<std::uint16_t, 42>& table, std::uint8_t cylinderMask);

 private:
  enum class Phase { Stopped, Cranking, Running };

  Phase phaseAt(Nanos now) const;
  double noise(double amplitude);
  void advance(double dt, Phase phase);
  std::uint16_t statusFlags(Phase phase, std::uint8_t banksOnGas) const;

  std::mt19937 rng_;
  bool stepped_ = false;
  Nanos lastStep_ = 0;
  Phase phase_ = Phase::Stopped;
  double coolantC_;
  double rpm_ = 0;
  double mapMbar_;
  double gasPressureMbar_;
  double lambdaPhase_ = 0;
  // Per gain bank: what the car's fuel trim adds to the petrol time (ms).
  std::array<double, 2> trimMs_{};

  bool gasMode_ = false;
  bool testMode_ = false;
  std::uint8_t banksOnGas_ = 0;
};

}  // namespace ecusim
