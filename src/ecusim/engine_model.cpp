/*
 * Simulates the engine and the car's own petrol controller behind the ECU, driven by repeated
 * step() calls with the simulated time. step() takes the time since the previous call, picks the
 * phase from the key time, and lets advance() move coolant, manifold pressure, speed, enrichment
 * and gas pressure exponentially toward their targets. petrolTimes() then lets each gain bank's
 * fuel trim chase the petrol time that balances the cylinders on gas, and step() encodes
 * everything as raw LiveValues words. command() changes the gas mode, test mode and bank bits, and
 * queues valve and injector test effects that the next advance() consumes. The order of noise()
 * calls inside step() fixes the seeded random sequence, so reordering them changes every later
 * reading.
 */
#include "ecusim/engine_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ecusim/road_cycle.h"
#include "ecusim/table_words.h"

namespace ecusim {

namespace {

constexpr double kNanosPerSecond = 1e9;

// Engine.
constexpr double kCrankSeconds = 0.8;
constexpr double kCrankRpm = 230;
constexpr double kFlareRpm = 1250;  // the first revolutions after the engine catches
constexpr double kRpmSeconds = 0.6;
constexpr double kRunningC = 88;
constexpr double kWarmUpSeconds = 200;  // passes 55 degC from 20 degC after about 2.5 minutes
constexpr double kCoolDownSeconds = 1800;
constexpr double kGasTempShare = 0.6;  // the reducer is heated by the coolant

// Manifold and gas pressures (mbar).
constexpr double kAtmosphere = 1013;
constexpr double kCrankMap = 900;
constexpr double kIdleMap = 350;
constexpr double kFullLoadMap = 1000;
constexpr double kLoadSwitchShare = 0.15;  // lights and air conditioning at idle
constexpr double kMapSeconds = 0.3;
constexpr double kGasPressureSeconds = 1.0;
constexpr double kGasLeakSeconds = 20.0;  // a closed gas system holds its pressure a while
constexpr double kValvePulseSeconds = 0.3;
constexpr double kInjectorPulseMbar = 8;
constexpr double kFlowTestDropMbar = 150;  // the flow test keeps injectors flowing

// The car's petrol controller: petrol time on petrol from the manifold
// pressure, a little longer at higher speed.
constexpr double kPetrolBaseMs = 0.2;
constexpr double kPetrolMsPerMbar = 0.008;
constexpr double kReferenceRpm = 800;
constexpr double kSpeedConstantRpm = 10000;
constexpr double kCrankPetrolMs = 6.0;
constexpr double kPetrolNoiseShare = 0.005;

// The Engine petrol map: fuel from the air taken in, with a volumetric
// efficiency peaking at mid speed and falling a little at high load.
constexpr double kFuelMsPerMbar = 0.0088;
constexpr double kInjectorDeadMs = 0.35;
constexpr double kVeBase = 0.82, kVePeak = 0.12, kVePeakRpm = 3400, kVeWidthRpm = 1800;
constexpr double kVeLoadSlope = -0.06;  // per 1000 mbar above 600 mbar
constexpr double kShortPulseMs = 0.3, kShortPulseScaleMs = 1.2;

// Transients: enrichment while MAP rises faster than this, fading with its
// time constant; injection cut while the throttle is shut above a speed.
constexpr double kEnrichFromMbarPerSecond = 300;
constexpr double kEnrichPerMbarPerSecond = 1.0 / 6000;
constexpr double kEnrichMost = 0.25;
constexpr double kEnrichSeconds = 0.5;
constexpr double kCutBelowMapMbar = 300;
constexpr double kCutAboveRpm = 1300;

// Noise amplitudes at a noise scale of 1.
constexpr double kRunningRpmNoise = 12, kCrankRpmNoise = 20;
constexpr double kMapNoise = 3, kGasPressureNoise = 5, kLambdaNoise = 0.02, kBatteryNoise = 0.02;

// Electrics and lambda.
constexpr double kBatteryOff = 12.5, kBatteryCranking = 10.6, kBatteryRunning = 13.8;
constexpr double kLambdaMid = 0.45, kLambdaSwing = 0.38, kLambdaPeriodSeconds = 1.2;
constexpr double kClosedLoopC = 30;  // below it the controller runs without lambda

// With the period 3750000 / rpm and speed floored at 76 rpm, a turning engine reads at most 49342,
// so 50000 stays above any turning period.
constexpr std::uint16_t kStoppedPeriod = 50000;  // read as the stopped engine

// A bank command in test mode: its code, the bank bits it touches, and whether it puts them on gas
// or back on petrol.
struct BankCode {
  std::uint8_t code;
  std::uint8_t banks;
  bool toGas;
};
constexpr std::array<BankCode, 9> kBankCodes{{{0x0E, 0x01, true},
                                              {0x29, 0x01, false},
                                              {0x17, 0x02, true},
                                              {0x20, 0x02, false},
                                              {0x1E, 0x0C, true},  // the second gain bank
                                              {0x38, 0x04, true},
                                              {0x41, 0x04, false},
                                              {0x4E, 0x08, true},
                                              {0x57, 0x08, false}}};
// 0x14 appears twice but in different frames: as 21 21 14 it starts test mode, as 19 70 14 it is
// the valve test.
constexpr std::uint8_t kTestModeStart = 0x14;
constexpr std::uint8_t kTestModeEnd = 0x00;
constexpr std::uint8_t kAllBanks = 0x0F;
constexpr std::uint8_t kValveTest = 0x14;

// First-order lag toward the target; dt 0 leaves x unchanged and seconds <= 0 jumps straight
// there. Example: x 20, target 88, dt 1 s, seconds 200 gives 88 − 68·e^−0.005 ≈ 20.34.
void relax(double& x, double target, double dt, double seconds) {
  x = seconds > 0 ? target + (x - target) * std::exp(-dt / seconds) : target;
}

// Rounds to the nearest integer and clamps before the cast, so negative or overlarge values
// saturate instead of wrapping.
std::uint16_t clampedWord(double v) {
  return static_cast<std::uint16_t>(std::clamp(std::nearbyint(v), 0.0, 65535.0));
}

std::uint8_t clampedByte(double v, double low, double high) {
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), low, high));
}

// 2000 counts per ms: 3.0 ms gives 6000; anything above 32.7675 ms saturates at 65535.
std::uint16_t timeWord(double ms) {
  return clampedWord(ms * 2000);
}

// Two falling straight lines that meet at 40 degC; 88 degC gives (121.9 − 88) / 0.4762 ≈ 71.
std::uint8_t coolantRaw(double c) {
  const double raw = c > 40.0 ? (121.9 - c) / 0.4762 : (145.85 - c) / 0.6154;
  return clampedByte(raw, 30, 253);
}

// Same shape split at 20 degC; a gas temperature of 60.8 degC gives (115.68 − 60.8) / 0.617284 ≈
// 89.
std::uint8_t gasTempRaw(double c) {
  const double raw = c >= 20.0 ? (115.68 - c) / 0.617284 : (183.16 - c) / 1.052632;
  return clampedByte(raw, 20, 253);
}

// The car's petrol time on petrol.
double basePetrolMs(double mapMbar, double rpm) {
  // At 800 rpm the speed factor is 1, so 350 mbar gives 0.2 + 2.8 = 3.0 ms; at 3000 rpm the factor
  // is 13000 / 10800 and the time about 3.57 ms.
  return kPetrolBaseMs + kPetrolMsPerMbar * mapMbar * (rpm + kSpeedConstantRpm) /
                             (kReferenceRpm + kSpeedConstantRpm);
}

}  // namespace

// Manifold, read and gas pressure all start at atmosphere, so a running engine's first steps pull
// MAP down from 1013 mbar.
EngineModel::EngineModel(EngineSettings s)
    : settings(s),
      rng_(s.seed),
      coolantC_(s.startWarm ? kRunningC : s.ambientC),
      mapMbar_(kAtmosphere),
      readMap_(kAtmosphere),
      gasPressureMbar_(kAtmosphere) {}

void EngineModel::command(const std::array<std::uint8_t, 3>& frame) {
  // Only 01 (gas) and 0F (petrol) are taken; either resets every bank together, undoing bank
  // changes made in test mode.
  if (frame[0] == 0x16 && frame[1] == 0x16) {
    if (frame[2] == 0x01 || frame[2] == 0x0F) {
      gasMode_ = frame[2] == 0x01;
      banksOnGas_ = gasMode_ ? kAllBanks : 0;
    }
    return;
  }
  // The valve test keeps the gas fed for 0.3 s; each injector test 1 to 8 only counts a pulse,
  // whichever injector it names.
  if (frame[0] == 0x19 && frame[1] == 0x70) {
    if (frame[2] == kValveTest) valveOpenSeconds_ = kValvePulseSeconds;
    if (frame[2] >= 1 && frame[2] <= 8) ++injectorPulses_;
    return;
  }
  if (frame[0] != 0x21 || frame[1] != 0x21) return;
  const std::uint8_t n = frame[2];
  // Leaving test mode puts the banks back to what the gas mode says; bank codes outside test mode
  // are ignored.
  if (n == kTestModeStart) {
    testMode_ = true;
  } else if (n == kTestModeEnd) {
    testMode_ = false;
    banksOnGas_ = gasMode_ ? kAllBanks : 0;
  } else if (testMode_) {
    // Codes are unique, so at most one entry matches. Example: from 0, code 0x0E gives 0x01, then
    // 0x1E gives 0x0D, then 0x41 gives 0x09.
    for (const BankCode& c : kBankCodes) {
      if (c.code != n) continue;
      banksOnGas_ = c.toGas ? (banksOnGas_ | c.banks) : (banksOnGas_ & ~c.banks);
    }
  }
}

// Depends only on the time and keyOnAt, which is read each call; without a key time the engine
// never leaves Stopped.
EngineModel::Phase EngineModel::phaseAt(Nanos now) const {
  if (!settings.keyOnAt || now < *settings.keyOnAt) return Phase::Stopped;
  const double sinceKey = static_cast<double>(now - *settings.keyOnAt) / kNanosPerSecond;
  return sinceKey < kCrankSeconds ? Phase::Cranking : Phase::Running;
}

FiringSlots EngineModel::firingAt(Nanos now) const {
  return phaseAt(now) == Phase::Stopped ? FiringSlots{} : settings.firing;
}

// Uniform in ±amplitude × settings.noise; it draws from the generator even at noise 0, so the
// sequence depends on the call count only.
double EngineModel::noise(double amplitude) {
  const double unit = static_cast<double>(rng_() - rng_.min()) / (rng_.max() - rng_.min());
  return settings.noise * amplitude * (2 * unit - 1);
}

// Example without drive: load 0.5 gives 350 + 0.5 × 650 = 675 mbar, the load switch adds 52.5, and
// the sum is capped at 1000.
double EngineModel::mapTarget(Phase phase) const {
  if (phase == Phase::Stopped) return kAtmosphere;
  if (phase == Phase::Cranking) return kCrankMap;
  const double idleMap =
      settings.drive ? roadCycleAt(roadSeconds_, settings.idleRpm, kIdleMap).mapMbar : kIdleMap;
  const double load = std::clamp(settings.load, 0.0, 1.0);
  const double extra = settings.loadSwitch ? kLoadSwitchShare * kIdleMap : 0.0;
  return std::min(idleMap + load * (kFullLoadMap - kIdleMap) + extra, kFullLoadMap);
}

// Engine map at 800 rpm and 350 mbar: ve ≈ 0.82 + 0.015 + 0.015 = 0.85, fuel 2.62 ms, short-pulse
// term 0.03 ms, total ≈ 3.0 ms.
double EngineModel::petrolMapMs(double mapMbar, double rpm) const {
  if (settings.petrolMap == PetrolMap::Straight) return basePetrolMs(mapMbar, rpm);
  const double peak = (rpm - kVePeakRpm) / kVeWidthRpm;
  const double ve =
      kVeBase + kVePeak * std::exp(-peak * peak) + kVeLoadSlope * (mapMbar - 600) / 1000;
  const double fuelMs = settings.fuelScale * kFuelMsPerMbar * mapMbar * ve;
  return kInjectorDeadMs + fuelMs + kShortPulseMs * std::exp(-fuelMs / kShortPulseScaleMs);
}

// Uses the target, not the lagging MAP. Without drive the running target is at least 350 mbar, so
// only the road cycle can bring a cut.
bool EngineModel::overrunCut() const {
  return settings.transients && phase_ == Phase::Running && mapTarget(phase_) < kCutBelowMapMbar &&
         rpm_ > kCutAboveRpm;
}

// Road time advances before mapTarget and the rpm target read it, so both see the same point of
// the cycle; enrichment decays before a new rise may raise it.
void EngineModel::advance(double dt, Phase phase) {
  const bool running = phase == Phase::Running;
  relax(coolantC_, running ? kRunningC : settings.ambientC, dt,
        running ? kWarmUpSeconds : kCoolDownSeconds);
  if (running && settings.drive) roadSeconds_ += dt;
  const double mapBefore = mapMbar_;
  relax(mapMbar_, mapTarget(phase), dt, kMapSeconds);
  relax(enrichment_, 0, dt, kEnrichSeconds);
  // dt 0 (the first step) counts as no rise. Example: 350 to 400 mbar in 0.05 s is 1000 mbar/s,
  // giving min(0.25, 1000 / 6000) ≈ 0.167.
  const double rising = dt > 0 ? (mapMbar_ - mapBefore) / dt : 0;
  if (settings.transients && running && rising > kEnrichFromMbarPerSecond)
    enrichment_ = std::max(enrichment_, std::min(kEnrichMost, rising * kEnrichPerMbarPerSecond));
  if (running) {
    const double rpmTarget = settings.drive
                                 ? roadCycleAt(roadSeconds_, settings.idleRpm, kIdleMap).rpm
                                 : settings.idleRpm;
    relax(rpm_, rpmTarget, dt, kRpmSeconds);
  } else {
    // Cranking holds 230 rpm with no lag; step() sets the flare speed when Running begins.
    rpm_ = phase == Phase::Cranking ? kCrankRpm : 0;
  }

  // The reducer holds the gas about a bar above the manifold while gas flows
  // in: with the engine running, while the valve test opens the valve, and in
  // the flow test of a standing engine, whose open injectors pull it down a little.
  const bool flowTest = testMode_ && phase == Phase::Stopped;
  // A standing flow test from 1013 mbar aims at 1013 + 1000 − 150 = 1863 mbar; unfed, the pressure
  // leaks toward MAP over 20 s, but over 1 s while cranking.
  const bool fed = running || valveOpenSeconds_ > 0 || flowTest;
  const double fedMbar = mapMbar_ + settings.gasAboveMapMbar - (flowTest ? kFlowTestDropMbar : 0);
  relax(gasPressureMbar_, fed ? fedMbar : mapMbar_, dt,
        fed || phase == Phase::Cranking ? kGasPressureSeconds : kGasLeakSeconds);
  // Each queued pulse takes 8 mbar, never below MAP, and the counter is cleared so each pulse acts
  // once.
  gasPressureMbar_ = std::max(mapMbar_, gasPressureMbar_ - kInjectorPulseMbar * injectorPulses_);
  injectorPulses_ = 0;
  valveOpenSeconds_ = std::max(0.0, valveOpenSeconds_ - dt);
  lambdaPhase_ = std::fmod(lambdaPhase_ + dt / kLambdaPeriodSeconds, 1.0);
}

// Per gain bank the trim relaxes toward the time that balances the bank on gas and is reset when
// not running; trimLimit 0.2 on a 3 ms base keeps it within ±0.6 ms. The gain floor keeps the
// denominator of petrolTimeOnGas nonzero when every cylinder is on gas.
std::array<double, 2> EngineModel::petrolTimes(double dt, bool running, double base,
                                               const std::array<std::uint16_t, 42>& table,
                                               std::uint8_t onGas, std::uint8_t cylinderMask) {
  std::array<double, 2> bankMs{};
  for (int b = 0; b < 2; ++b) {
    const double target = petrolTimeOnGas(base, gasShare(b, onGas, cylinderMask),
                                          std::max(gainOfWord(table[kGainWord[b]]), 1 / 16384.0),
                                          offsetOfWord(table[kOffsetWord[b]]), settings.truth[b]);
    if (running) {
      relax(trimMs_[b], target - base, dt, settings.trimSeconds);
      if (settings.trimLimit > 0)
        trimMs_[b] = std::clamp(trimMs_[b], -settings.trimLimit * base, settings.trimLimit * base);
    } else {
      trimMs_[b] = 0;
    }
    bankMs[b] = (base + trimMs_[b]) * (1 + enrichment_);
  }
  return bankMs;
}

std::uint16_t EngineModel::statusFlags(Phase phase, std::uint8_t banksOnGas) const {
  std::uint16_t flags = 0;
  if (phase != Phase::Stopped) flags |= 1u << 1;
  if (settings.waitFlag) flags |= 1u << 2;
  if (settings.gasFlag.value_or(banksOnGas != 0)) flags |= 1u << 7;
  if (settings.returnToPetrol) flags |= 1u << 15;
  return flags;
}

// The first call uses dt 0, and a time earlier than the last step also gives 0.
LiveValues EngineModel::step(Nanos now, const std::array<std::uint16_t, 42>& table,
                             std::uint8_t cylinderMask) {
  const double dt =
      stepped_ ? static_cast<double>(std::max<Nanos>(0, now - lastStep_)) / kNanosPerSecond : 0.0;
  stepped_ = true;
  lastStep_ = now;
  const Phase phase = phaseAt(now);
  if (phase == Phase::Running && phase_ != Phase::Running) rpm_ = kFlareRpm;
  phase_ = phase;
  advance(dt, phase);
  const bool running = phase == Phase::Running;

  LiveValues v;
  // Only banks whose cylinders are all outputs count: mask 0x0F gives present banks 0x03, so all
  // four on gas read as 0x03.
  const std::uint8_t onGas = banksOnGas_ & presentBanks(cylinderMask);
  v.modeFlags = gasMode_ ? 0x00 : 0x20;
  v.testFlags = onGas;

  const double rpm = rpm_ + noise(running ? kRunningRpmNoise : kCrankRpmNoise);
  // 800 rpm gives 3750000 / 800 = 4687.5, rounded to 4688.
  v.rpmPeriod =
      phase == Phase::Stopped ? kStoppedPeriod : clampedWord(3750000 / std::max(rpm, 76.0));

  readMap_ = mapMbar_ + (running ? noise(kMapNoise) : 0);
  // MAP − 100 mbar, scaled by 1.68 in sixteenths: 350 mbar gives 6720, low 0x40, high 0x1A; below
  // 100 mbar reads 0.
  const std::uint16_t mapSixteenths = clampedWord((readMap_ - 100) * 1.68 * 16);
  v.mapLow = mapSixteenths & 0xFF;
  v.mapHigh = mapSixteenths >> 8;

  // The base uses MAP and speed without noise.
  const double base =
      running ? petrolMapMs(mapMbar_, rpm_) : (phase == Phase::Cranking ? kCrankPetrolMs : 0.0);
  // In an overrun cut nothing is injected and the trim holds.
  const std::array<double, 2> bankMs =
      overrunCut() ? std::array<double, 2>{}
                   : petrolTimes(dt, running, base, table, onGas, cylinderMask);
  // Injectors 1 to 4 take bank 1, 5 to 8 bank 2, each with its own ±0.5 % draw; a stopped engine
  // draws no noise.
  for (int i = 0; i < 8; ++i) {
    const double t = bankMs[i / 4];
    v.petrolTimes[i] = phase == Phase::Stopped ? 0 : timeWord(t + noise(kPetrolNoiseShare * t));
  }
  v.petrolTime1 = v.petrolTimes[0];
  v.petrolTime5 = v.petrolTimes[4];
  // The ECU derives the gas time of injector 1 from the petrol time it measures there.
  const bool cylinderOneOnGas = (onGas & 1) != 0;
  // Derived from the noisy, rounded word: 6000 (3.0 ms) with Q −0.5 ms and M 1.2 gives 4.2 ms,
  // word 8400.
  v.gasTime1 = running && cylinderOneOnGas
                   ? timeWord((v.petrolTime1 / 2000.0 - offsetOfWord(table[kOffsetWord[0]])) *
                              gainOfWord(table[kGainWord[0]]))
                   : 0;

  // Swings 0.07 to 0.83 V over 1.2 s only when running at 30 degC or warmer; 0.45 V reads as 32.
  const double lambdaVolts =
      running && coolantC_ >= kClosedLoopC
          ? kLambdaMid + kLambdaSwing * std::sin(2 * std::numbers::pi * lambdaPhase_) +
                noise(kLambdaNoise)
          : kLambdaMid;
  v.lambdaRaw = clampedByte(lambdaVolts / 0.014, 0, 255);
  v.waterTempRaw = coolantRaw(coolantC_);
  v.gasTempRaw = gasTempRaw(settings.ambientC + kGasTempShare * (coolantC_ - settings.ambientC));
  // 1013 mbar reads as 1714.
  v.gasPressureRaw =
      clampedWord((gasPressureMbar_ + (running ? noise(kGasPressureNoise) : 0)) * 1.692);

  const double volts = (phase == Phase::Stopped    ? kBatteryOff
                        : phase == Phase::Cranking ? kBatteryCranking
                                                   : kBatteryRunning) +
                       noise(kBatteryNoise);
  // 13.8 V gives 3089: high byte 193, low byte 0x10 (the low nibble moved up); the high byte
  // saturates at 255.
  const std::uint16_t b = clampedWord(volts / 0.004467721);
  v.batteryHigh = static_cast<std::uint8_t>(std::min(b >> 4, 255));
  v.batteryLow = static_cast<std::uint8_t>((b & 0x0F) << 4);

  v.fuelLevelRaw = settings.fuelLevelRaw;
  v.statusFlags = statusFlags(phase, onGas);
  v.faultFlags = 0;
  v.correctionFlags = 0;
  // Cleared after this frame's values are built, so this frame still reports the banks on gas and
  // the next one reports petrol.
  if (settings.refusesGas) {
    banksOnGas_ = 0;
    gasMode_ = false;
  }
  return v;
}

}  // namespace ecusim
