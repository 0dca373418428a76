#include "ecusim/engine_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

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
constexpr double kMapSeconds = 0.3;
constexpr double kGasAboveMap = 1000;
constexpr double kGasPressureSeconds = 1.0;

// The car's petrol controller: petrol time on petrol from the manifold pressure.
constexpr double kPetrolBaseMs = 0.45;
constexpr double kPetrolMsPerMbar = 0.0072;
constexpr double kCrankPetrolMs = 6.0;
constexpr double kTrimSeconds = 0.25;  // the fuel trim settles within about a second

// Electrics and lambda.
constexpr double kBatteryOff = 12.5, kBatteryCranking = 10.6, kBatteryRunning = 13.8;
constexpr double kLambdaMid = 0.45, kLambdaSwing = 0.38, kLambdaPeriodSeconds = 1.2;
constexpr double kClosedLoopC = 30;  // below it the controller runs without lambda

constexpr std::uint16_t kStoppedPeriod = 50000;  // read as the stopped engine

// Cylinders (bit 0: cylinder 1) of each injector bank the ECU switches on its own.
constexpr std::array<std::uint8_t, 4> kBankCylinders{0x09, 0x06, 0x30, 0xC0};
// Cylinders of gain bank 1 and 2.
constexpr std::array<std::uint8_t, 2> kGainBankCylinders{0x0F, 0xF0};

struct BankCode {
  std::uint8_t code;
  int bank;
  bool toGas;
};
constexpr std::array<BankCode, 8> kBankCodes{{{0x0E, 0, true},
                                              {0x29, 0, false},
                                              {0x17, 1, true},
                                              {0x20, 1, false},
                                              {0x38, 2, true},
                                              {0x41, 2, false},
                                              {0x4E, 3, true},
                                              {0x57, 3, false}}};
constexpr std::uint8_t kTestModeStart = 0x14;
constexpr std::uint8_t kTestModeEnd = 0x00;
constexpr std::uint8_t kAllBanks = 0x0F;

double gainOfWord(std::uint16_t word) {
  return word / 16384.0;
}

double offsetOfWord(std::uint16_t word) {
  return (word > 32768 ? word - 65536 : word) / 2000.0;
}

void relax(double& x, double target, double dt, double seconds) {
  x = target + (x - target) * std::exp(-dt / seconds);
}

std::uint16_t clampedWord(double v) {
  return static_cast<std::uint16_t>(std::clamp(std::nearbyint(v), 0.0, 65535.0));
}

std::uint8_t clampedByte(double v, double low, double high) {
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), low, high));
}

std::uint16_t timeWord(double ms) {
  return clampedWord(ms * 2000);
}

// Petrol time the car settles at when the share f of a bank's cylinders runs
// on gas: the fuel of the petrol and the gas cylinders together equals what
// `base` gives on petrol alone. A gas cylinder delivers the petrol equivalent
// Q* + (t - Q) * M / M*, so for f = 1 this is Q + (base - Q*) * M* / M.
double petrolTimeOnGas(double base, double f, double gain, double offsetMs,
                       const BankTruth& truth) {
  const double r = gain / truth.gain;
  return (base - f * truth.offsetMs + f * offsetMs * r) / ((1 - f) + f * r);
}

std::uint8_t coolantRaw(double c) {
  const double raw = c > 40.0 ? (121.9 - c) / 0.4762 : (145.85 - c) / 0.6154;
  return clampedByte(raw, 30, 253);
}

std::uint8_t gasTempRaw(double c) {
  const double raw = c >= 20.0 ? (115.68 - c) / 0.617284 : (183.16 - c) / 1.052632;
  return clampedByte(raw, 20, 253);
}

// The injector banks (bits 0 to 3) whose cylinders are all ECU outputs.
std::uint8_t presentBanks(std::uint8_t cylinderMask) {
  std::uint8_t banks = 0;
  for (int k = 0; k < 4; ++k)
    if ((cylinderMask & kBankCylinders[k]) == kBankCylinders[k]) banks |= 1u << k;
  return banks;
}

// Share of the cylinders of gain bank b that run on gas.
double gasShare(int b, std::uint8_t banksOnGas, std::uint8_t cylinderMask) {
  std::uint8_t onGas = 0;
  for (int k = 0; k < 4; ++k)
    if (banksOnGas & (1u << k)) onGas |= kBankCylinders[k];
  const std::uint8_t cylinders = kGainBankCylinders[b] & cylinderMask;
  if (cylinders == 0) return 0;
  return static_cast<double>(std::popcount(static_cast<unsigned>(onGas & cylinders))) /
         std::popcount(static_cast<unsigned>(cylinders));
}

}  // namespace

EngineModel::EngineModel(EngineSettings s)
    : settings(s),
      rng_(s.seed),
      coolantC_(s.startWarm ? kRunningC : s.ambientC),
      mapMbar_(kAtmosphere),
      gasPressureMbar_(kAtmosphere) {}

void EngineModel::command(const std::array<std::uint8_t, 3>& frame) {
  if (frame[0] == 0x16 && frame[1] == 0x16) {
    if (frame[2] == 0x01 || frame[2] == 0x0F) {
      gasMode_ = frame[2] == 0x01;
      banksOnGas_ = gasMode_ ? kAllBanks : 0;
    }
    return;
  }
  if (frame[0] != 0x21 || frame[1] != 0x21) return;
  const std::uint8_t n = frame[2];
  if (n == kTestModeStart) {
    testMode_ = true;
  } else if (n == kTestModeEnd) {
    testMode_ = false;
    banksOnGas_ = gasMode_ ? kAllBanks : 0;
  } else if (testMode_) {
    for (const BankCode& c : kBankCodes) {
      if (c.code != n) continue;
      const std::uint8_t bit = 1u << c.bank;
      banksOnGas_ = c.toGas ? (banksOnGas_ | bit) : (banksOnGas_ & ~bit);
    }
  }
}

EngineModel::Phase EngineModel::phaseAt(Nanos now) const {
  if (!settings.keyOnAt || now < *settings.keyOnAt) return Phase::Stopped;
  const double sinceKey = static_cast<double>(now - *settings.keyOnAt) / kNanosPerSecond;
  return sinceKey < kCrankSeconds ? Phase::Cranking : Phase::Running;
}

double EngineModel::noise(double amplitude) {
  const double unit = static_cast<double>(rng_() - rng_.min()) / (rng_.max() - rng_.min());
  return amplitude * (2 * unit - 1);
}

void EngineModel::advance(double dt, Phase phase) {
  const bool running = phase == Phase::Running;
  relax(coolantC_, running ? kRunningC : settings.ambientC, dt,
        running ? kWarmUpSeconds : kCoolDownSeconds);
  const double load = std::clamp(settings.load, 0.0, 1.0);
  const double mapTarget = phase == Phase::Stopped    ? kAtmosphere
                           : phase == Phase::Cranking ? kCrankMap
                                                      : kIdleMap + load * (kFullLoadMap - kIdleMap);
  relax(mapMbar_, mapTarget, dt, kMapSeconds);
  if (running) {
    relax(rpm_, settings.idleRpm, dt, kRpmSeconds);
  } else {
    rpm_ = phase == Phase::Cranking ? kCrankRpm : 0;
  }
  relax(gasPressureMbar_, running ? mapMbar_ + kGasAboveMap : mapMbar_, dt, kGasPressureSeconds);
  lambdaPhase_ = std::fmod(lambdaPhase_ + dt / kLambdaPeriodSeconds, 1.0);
}

std::uint16_t EngineModel::statusFlags(Phase phase, std::uint8_t banksOnGas) const {
  std::uint16_t flags = 0;
  if (phase != Phase::Stopped) flags |= 1u << 1;
  if (settings.waitFlag) flags |= 1u << 2;
  if (settings.gasFlag.value_or(banksOnGas != 0)) flags |= 1u << 7;
  if (settings.returnToPetrol) flags |= 1u << 15;
  return flags;
}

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
  const std::uint8_t onGas = banksOnGas_ & presentBanks(cylinderMask);
  v.modeFlags = gasMode_ ? 0x00 : 0x20;
  v.testFlags = onGas;

  const double rpm = rpm_ + (running ? noise(12) : noise(20));
  v.rpmPeriod =
      phase == Phase::Stopped ? kStoppedPeriod : clampedWord(3750000 / std::max(rpm, 76.0));

  const double map = mapMbar_ + (running ? noise(3) : 0);
  const std::uint16_t mapSixteenths = clampedWord((map - 100) * 1.68 * 16);
  v.mapLow = mapSixteenths & 0xFF;
  v.mapHigh = mapSixteenths >> 8;

  const double base = running ? kPetrolBaseMs + kPetrolMsPerMbar * map
                              : (phase == Phase::Cranking ? kCrankPetrolMs : 0.0);
  std::array<double, 2> bankMs{};
  std::array<double, 2> gain{}, offsetMs{};
  for (int b = 0; b < 2; ++b) {
    gain[b] = std::max(gainOfWord(table[kGainWord[b]]), 1 / 16384.0);
    offsetMs[b] = offsetOfWord(table[kOffsetWord[b]]);
    const double target = petrolTimeOnGas(base, gasShare(b, onGas, cylinderMask), gain[b],
                                          offsetMs[b], settings.truth[b]);
    if (running) {
      relax(trimMs_[b], target - base, dt, kTrimSeconds);
    } else {
      trimMs_[b] = 0;
    }
    bankMs[b] = base + trimMs_[b];
  }
  for (int i = 0; i < 8; ++i)
    v.petrolTimes[i] = phase == Phase::Stopped ? 0 : timeWord(bankMs[i / 4] + noise(0.01));
  v.petrolTime1 = v.petrolTimes[0];
  v.petrolTime5 = v.petrolTimes[4];
  // The ECU derives the gas time of injector 1 from the petrol time it measures there.
  const bool cylinderOneOnGas = (onGas & 1) != 0;
  v.gasTime1 =
      running && cylinderOneOnGas ? timeWord((v.petrolTime1 / 2000.0 - offsetMs[0]) * gain[0]) : 0;

  bool faultStored = false;
  for (int w = kFirstFaultWord; w <= kLastFaultWord; ++w) faultStored |= table[w] != 0;
  v.faultFlags = faultStored ? 1u << 12 : 0;

  const double lambdaVolts =
      running && coolantC_ >= kClosedLoopC
          ? kLambdaMid + kLambdaSwing * std::sin(2 * std::numbers::pi * lambdaPhase_) + noise(0.02)
          : kLambdaMid;
  v.lambdaRaw = clampedByte(lambdaVolts / 0.014, 0, 255);
  v.waterTempRaw = coolantRaw(coolantC_);
  v.gasTempRaw = gasTempRaw(settings.ambientC + kGasTempShare * (coolantC_ - settings.ambientC));
  v.gasPressureRaw = clampedWord((gasPressureMbar_ + (running ? noise(5) : 0)) * 1.692);

  const double volts = (phase == Phase::Stopped    ? kBatteryOff
                        : phase == Phase::Cranking ? kBatteryCranking
                                                   : kBatteryRunning) +
                       noise(0.02);
  const std::uint16_t b = clampedWord(volts / 0.004467721);
  v.batteryHigh = static_cast<std::uint8_t>(std::min(b >> 4, 255));
  v.batteryLow = static_cast<std::uint8_t>((b & 0x0F) << 4);

  v.fuelLevelRaw = settings.fuelLevelRaw;
  v.statusFlags = statusFlags(phase, onGas);
  v.correctionFlags = 0;
  return v;
}

}  // namespace ecusim
