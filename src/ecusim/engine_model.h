#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "ecusim/firing_pattern.h"
#include "ecusim/fuel_trim.h"
#include "ecusim/live_values.h"
#include "platform/core/serial_device.h"

namespace ecusim {

using platform::Nanos;

// Where the ECU keeps the gain M and the offset Q of bank 1 and bank 2 in its
// data table.
constexpr std::array<int, 2> kGainWord{3, 15};
constexpr std::array<int, 2> kOffsetWord{4, 17};

// How the car's petrol controller makes its petrol time.
enum class PetrolMap {
  // 0.2 ms + 0.008 ms/mbar x MAP, a little more at higher speed.
  Straight,
  // From the air the engine takes in: a volumetric efficiency that varies
  // with speed and load, the injector's dead time and its short-pulse
  // correction.
  Engine,
};

// What a test or the simulator's user may set; read at every step unless noted.
struct EngineSettings {
  std::uint32_t seed = 1;
  // Scale of the noise on every reading: 1 puts the petrol times within about
  // 0.5 % of their value, 0 makes a noise-free car.
  double noise = 1.0;
  // Coolant at running temperature from the first step (read when the model is made).
  bool startWarm = true;
  // The key is turned at this time: the engine cranks, then idles. Unset: engine off.
  std::optional<Nanos> keyOnAt = Nanos{0};
  double ambientC = 20.0;
  double idleRpm = 800.0;
  // 0 idle without load to 1 full load; raises the manifold pressure.
  double load = 0.0;
  // Lights and air conditioning on: about 15 % more manifold pressure at idle.
  bool loadSwitch = false;
  // The car drives a repeating road cycle (idle, acceleration, cruise,
  // deceleration) instead of standing at idle.
  bool drive = false;
  // Gas pressure above the manifold pressure while the engine runs, in mbar.
  double gasAboveMapMbar = 1000;
  // Time constant of the car's fuel trim in seconds; 0 settles at once.
  double trimSeconds = 0.15;
  // The most the trim may add or take, as a share of the petrol time; 0: no limit.
  double trimLimit = 0;
  PetrolMap petrolMap = PetrolMap::Straight;
  // Engine size for the Engine map: petrol time per mbar scales with it.
  double fuelScale = 1.0;
  // Acceleration enrichment and overrun cut-off.
  bool transients = false;
  std::uint8_t fuelLevelRaw = 150;
  // The true M and Q of bank 1 (injectors 1 to 4) and bank 2 (injectors 5 to 8).
  std::array<BankTruth, 2> truth{};
  // How the car's petrol injectors fire.
  FiringSlots firing = kSequential1342;
  // Status bit 2.
  bool waitFlag = false;
  // Status bit 7; unset: set while any bank runs on gas.
  std::optional<bool> gasFlag;
  // Status bit 15.
  bool returnToPetrol = false;
  // A cold reducer or a stuck valve: every bank put on gas is back on petrol
  // after the next frame.
  bool refusesGas = false;
};

// The engine and the car's own petrol controller behind the ECU, advanced in
// steps of simulated time. It answers the fuel, bank and actuator commands the
// ECU receives and gives the live values the ECU reports. Deterministic: its
// noise comes from its own generator seeded by the settings.
class EngineModel {
 public:
  explicit EngineModel(EngineSettings s = {});

  EngineSettings settings;

  // A three-byte command frame the ECU received; the model takes the fuel
  // switch (16 16 n), the ECU commands (21 21 n) and the actuator tests
  // (19 70 n), and ignores the rest.
  void command(const std::array<std::uint8_t, 3>& frame);

  // Advances the engine to `now` and gives the live values, with M and Q from
  // the ECU's data table and the ECU's cylinder outputs.
  LiveValues step(Nanos now, const std::array<std::uint16_t, 42>& table, std::uint8_t cylinderMask);

  // The manifold pressure of the last step, as a sensor reads it (mbar).
  double mapMbar() const { return readMap_; }

  // The petrol injectors that fire together at `now`, in firing order; none
  // while the engine stands.
  FiringSlots firingAt(Nanos now) const;

 private:
  enum class Phase { Stopped, Cranking, Running };

  Phase phaseAt(Nanos now) const;
  double noise(double amplitude);
  double mapTarget(Phase phase) const;
  void advance(double dt, Phase phase);
  std::array<double, 2> petrolTimes(double dt, bool running, double base,
                                    const std::array<std::uint16_t, 42>& table, std::uint8_t onGas,
                                    std::uint8_t cylinderMask);
  std::uint16_t statusFlags(Phase phase, std::uint8_t banksOnGas) const;
  double petrolMapMs(double mapMbar, double rpm) const;
  bool overrunCut() const;

  std::mt19937 rng_;
  bool stepped_ = false;
  Nanos lastStep_ = 0;
  Phase phase_ = Phase::Stopped;
  double coolantC_;
  double rpm_ = 0;
  double mapMbar_;
  double readMap_;
  double gasPressureMbar_;
  double lambdaPhase_ = 0;
  double roadSeconds_ = 0;
  // Per gain bank: what the car's fuel trim adds to the petrol time (ms).
  std::array<double, 2> trimMs_{};
  // Acceleration enrichment: the share the controller adds while MAP rises fast.
  double enrichment_ = 0;

  bool gasMode_ = false;
  bool testMode_ = false;
  std::uint8_t banksOnGas_ = 0;
  // Time the gas solenoid valve stays open after its last test pulse (s).
  double valveOpenSeconds_ = 0;
  // Gas injector test pulses since the last step.
  int injectorPulses_ = 0;
};

}  // namespace ecusim
