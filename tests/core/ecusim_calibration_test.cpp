/*
 * Drives the ECU simulator through the Bench the way the tool would: it starts the live stream,
 * keeps it alive, lets a warm engine settle, writes gain (M) and offset (Q) words, switches fuel
 * or bank test codes, then decodes the frames that came back. Most checks compare the settled
 * petrol time against `balancedPetrolTime`, a model in which the ECU's controller holds each
 * bank's mean fuel ratio at 1 given the set M and Q against the bank's true ones. Further tests
 * cover the fuel trim's time constant, noise, the load switch and gas pressure setting, the
 * calibration stream and the road cycle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ecusim/road_cycle.h"
#include "ecusim_bench.h"

using ecusim_bench::Bench;
using ecusim_bench::Frame;
using ecusim_bench::kCalibrationBody;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;

namespace {

using Command = std::array<std::uint8_t, 3>;

constexpr Command kSwitchToGas{0x16, 0x16, 0x01};
constexpr Command kSwitchToPetrol{0x16, 0x16, 0x0F};
constexpr Command kTestMode{0x21, 0x21, 0x14};

// Zero noise makes consecutive frames identical, so tests can compare single frames to within a
// thousandth of a millisecond.
ecusim::EngineSettings quiet() {
  ecusim::EngineSettings s;
  s.noise = 0;
  return s;
}

// M travels in units of 1/16384: 1.30 gives 21299.2, rounded to 21299, so the ECU works with
// 1.29999 and tests compare against `gainWord(g) / 16384`, not g.
std::uint16_t gainWord(double m) {
  return static_cast<std::uint16_t>(std::nearbyint(m * 16384));
}

// Q travels in units of 1/2000 ms as a 16-bit two's complement word: -0.50 gives -1000, stored as
// 64536.
std::uint16_t offsetWord(double q) {
  const long r = std::lround(q * 2000);
  return static_cast<std::uint16_t>(r < 0 ? r + 65536 : r);
}

void send(Bench& b, const Command& c) {
  b.send({c[0], c[1], c[2]});
}

// Sends M and Q to both banks as the automatic calibration does.
void sendBothBanks(Bench& b, double gain, double offset) {
  // Each word goes low byte, code, high byte; M 1.30 becomes 0x5333 and is sent as 33 2C 53, Q
  // 0.60 becomes 1200 = 0x04B0 and is sent as B0 63 04.
  const std::uint16_t m = gainWord(gain), q = offsetWord(offset);
  b.send({static_cast<std::uint8_t>(m & 0xFF), 0x2C, static_cast<std::uint8_t>(m >> 8)});
  b.send({static_cast<std::uint8_t>(q & 0xFF), 0x63, static_cast<std::uint8_t>(q >> 8)});
}

// The petrol time T at which a bank's mean fuel ratio is 1, found by bisection:
// petrol cylinders get T / base, gas cylinders (T - Q) * M / ((base - Q*) * M*),
// nothing below Q.
double balancedPetrolTime(double base, double share, double gain, double offset,
                          ecusim::BankTruth truth) {
  // The ratio never falls as t grows, which is what lets the bisection below find the single
  // crossing.
  auto ratio = [&](double t) {
    return (1 - share) * t / base +
           share * std::max(t - offset, 0.0) * gain / ((base - truth.offsetMs) * truth.gain);
  };
  // Halving [0, 100] ms a hundred times leaves an interval far below double precision, and `low`
  // is the last point still below a ratio of 1.
  double low = 0, high = 100;
  for (int i = 0; i < 100; ++i) {
    const double mid = (low + high) / 2;
    (ratio(mid) < 1 ? low : high) = mid;
  }
  return low;
}

// Runs a warm engine at idle until its speed and gas pressure have settled.
void settleAtIdle(Bench& b) {
  b.startLive();
  b.keepAliveEvery(kSecond);
  // Eight seconds gives the simulated speed and gas pressure time to reach their idle values.
  b.runFor(8 * kSecond);
}

}  // namespace

TEST(EcuCalibration, PetrolTimeSettlesWhereTheGasShareBalancesTheFuel) {
  struct Case {
    std::string what;
    std::uint8_t cylinderMask;
    std::vector<Command> commands;
    double gain, offset;
    // The share of each bank's cylinders on gas. In the last case Q 7.00 exceeds the ~3 ms base,
    // so the gas half adds nothing and (1 - 0.5) · T / base = 1 gives T ≈ 2 · base ≈ 6 ms.
    double share1, share2;  // of gain bank 1 and 2 on gas
  };
  const std::vector<Case> cases{
      {"true values, all on gas", 15, {kSwitchToGas}, 1.30, 0.60, 1, 0},
      {"cylinders 1 and 4", 15, {kTestMode, {0x21, 0x21, 0x0E}}, 1.00, 0.30, 0.5, 0},
      {"cylinders 2 and 3", 15, {kTestMode, {0x21, 0x21, 0x17}}, 1.60, 1.00, 0.5, 0},
      {"cylinders 5 to 8", 255, {kTestMode, {0x21, 0x21, 0x1E}}, 1.10, 0.20, 0, 1},
      {"cylinders 1, 4, 5 and 6",
       255,
       {kTestMode, {0x21, 0x21, 0x0E}, {0x21, 0x21, 0x38}},
       1.45,
       -0.50,
       0.5,
       0.5},
      {"calibration passes: 1 and 4, then 2 and 3, then all",
       255,
       {kTestMode, {0x21, 0x21, 0x0E}, {0x21, 0x21, 0x17}, {0x21, 0x21, 0x1E}, kSwitchToGas},
       0.90,
       0.10,
       1,
       1},
      {"offset above the petrol time: gas cylinders get nothing",
       15,
       {kTestMode, {0x21, 0x21, 0x0E}},
       1.30,
       7.00,
       0.5,
       0},
  };
  for (const Case& c : cases) {
    ecusim::EngineSettings s = quiet();
    // With no trim lag the petrol time jumps to its balanced value, so one second is enough for an
    // exact check.
    s.trimSeconds = 0;
    // Bank 2 gets its own true M and Q so the two banks settle apart and an error in the bank
    // mapping shows.
    s.truth[1] = {1.10, 0.40};
    Bench b(s, c.cylinderMask);
    settleAtIdle(b);
    const Frame petrol = b.lastFrame();
    const double base1 = petrol.petrolTime(1), base5 = petrol.petrolTime(5);
    EXPECT_NEAR(base1, 3.0, 0.1) << c.what;
    // On petrol the true values play no part, so both banks carry the same time.
    EXPECT_EQ(base1, base5) << c.what;

    sendBothBanks(b, c.gain, c.offset);
    for (const Command& command : c.commands) send(b, command);
    b.runFor(kSecond);
    const Frame onGas = b.lastFrame();
    // The model must use the M the ECU actually received, which is the rounded word.
    const double gain = gainWord(c.gain) / 16384.0;
    const double offset = c.offset;
    EXPECT_NEAR(onGas.petrolTime(1), balancedPetrolTime(base1, c.share1, gain, offset, s.truth[0]),
                0.001)
        << c.what;
    EXPECT_NEAR(onGas.petrolTime(5), balancedPetrolTime(base5, c.share2, gain, offset, s.truth[1]),
                0.001)
        << c.what;
    // Injectors 1 to 4 belong to bank 1 and share one time.
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(onGas.petrolTime(i), onGas.petrolTime(1)) << c.what;
  }
}

TEST(EcuCalibration, TrueGainAndOffsetLeaveThePetrolTimeAsOnPetrol) {
  ecusim::EngineSettings s = quiet();
  Bench b(s);
  settleAtIdle(b);
  const double base = b.lastFrame().petrolTime(1);
  // With set M and Q equal to the true ones, the gas term is (T - Q) · M / ((base - Q) · M) = 1 at
  // T = base, so the petrol time should not move.
  sendBothBanks(b, 1.30, 0.60);
  send(b, kSwitchToGas);
  b.runFor(kSecond);
  for (const Frame& f : b.frames(b.loop.now() - 500 * kMillisecond)) {
    EXPECT_FALSE(f.onPetrol());
    EXPECT_NEAR(f.petrolTime(1), base, 0.0015);  // the gain word holds M to 1/16384
    // The gas injection time is the petrol time less Q, times M.
    EXPECT_NEAR(f.gasTime(), (f.petrolTime(1) - 0.60) * 1.30, 0.001);
  }
}

TEST(EcuCalibration, FuelTrimFollowsWithItsTimeConstant) {
  struct Case {
    double trimSeconds;
    double leftAfterOneFrame;  // share of the step still to go one frame (0.1 s) later
  };
  // After one 0.1 s frame an exponential lag leaves exp(-0.1 / τ) of the step: 0 for τ = 0, about
  // 0.51 for 0.15 s and about 0.82 for 0.5 s.
  for (const Case c : {Case{0, 0}, Case{0.15, std::exp(-0.1 / 0.15)}, Case{0.5, std::exp(-0.2)}}) {
    ecusim::EngineSettings s = quiet();
    s.trimSeconds = c.trimSeconds;
    Bench b(s);
    settleAtIdle(b);
    const double base = b.lastFrame().petrolTime(1);
    sendBothBanks(b, 1.00, 0.60);
    b.runFor(kSecond + 50 * kMillisecond);  // between two frames, clear of the keep-alive
    const Nanos t0 = b.loop.now();
    send(b, kSwitchToGas);
    b.runFor(5 * kSecond);
    // The target uses the default `BankTruth`, since this bench leaves bank 1's truth alone.
    const double target = balancedPetrolTime(base, 1, 1.0, 0.60, ecusim::BankTruth{});
    const auto after = b.frames(t0);
    // Frames arrive about every 0.1 s, so five seconds should give about 50.
    ASSERT_GE(after.size(), 40u);
    // The first frame after the switch, expressed as the fraction of the base-to-target step still
    // remaining.
    EXPECT_NEAR((after[0].petrolTime(1) - target) / (base - target), c.leftAfterOneFrame, 0.01)
        << c.trimSeconds;
    EXPECT_NEAR(after.back().petrolTime(1), target, 0.001) << c.trimSeconds;
  }
}

TEST(EcuCalibration, NoiseIsSmallAndAveragesOut) {
  auto idleTimes = [](double noise) {
    ecusim::EngineSettings s;
    s.noise = noise;
    Bench b(s);
    settleAtIdle(b);
    // Frames are taken from 5 s to the end at 18 s, about 130 of them, which leaves room above the
    // 90 asserted.
    b.runFor(10 * kSecond);
    std::vector<double> times;
    for (const Frame& f : b.frames(5 * kSecond)) times.push_back(f.petrolTime(1));
    return times;
  };
  const auto clean = idleTimes(0);
  const auto noisy = idleTimes(1);
  ASSERT_GE(noisy.size(), 90u);
  // Without noise the idle petrol time is one fixed value, which becomes the reference for the
  // noisy run.
  EXPECT_EQ(*std::min_element(clean.begin(), clean.end()),
            *std::max_element(clean.begin(), clean.end()));
  const double truth = clean.front();
  double sum = 0;
  for (double t : noisy) {
    EXPECT_NEAR(t, truth, 0.006 * truth);
    sum += t;
  }
  const auto [low, high] = std::minmax_element(noisy.begin(), noisy.end());
  // Each noisy frame stays within 0.6 %, spreads by more than 0.5 %, and the mean lands within 0.1
  // % of the truth.
  EXPECT_GT(*high - *low, 0.005 * truth);  // noisy enough that one frame is not the answer
  EXPECT_NEAR(sum / noisy.size(), truth, 0.001 * truth);
}

TEST(EcuCalibration, LoadSwitchAndGasPressureSetting) {
  struct Case {
    bool loadSwitch;
    double gasAboveMap;
    double map;
  };
  // The load switch raises idle MAP by 15 %, from 350 to 402.5 mbar. `gasAboveMap` sets the gas
  // pressure measured above MAP.
  for (const Case c : {Case{false, 1000, 350}, Case{true, 1000, 402.5}, Case{false, 300, 350}}) {
    ecusim::EngineSettings s;
    s.loadSwitch = c.loadSwitch;
    s.gasAboveMapMbar = c.gasAboveMap;
    Bench b(s);
    settleAtIdle(b);
    // The last two seconds of the settled run.
    const Nanos t0 = b.loop.now() - 2 * kSecond;
    const Nanos t1 = b.loop.now();
    EXPECT_NEAR(b.mean(t0, t1, [](const Frame& f) { return f.map(); }), c.map, 3);
    EXPECT_NEAR(b.mean(t0, t1, [](const Frame& f) { return f.gasPressure() - f.map(); }),
                c.gasAboveMap, 5);
    // The car's controller answers the extra load with more petrol.
    const double petrol = b.mean(t0, t1, [](const Frame& f) { return f.petrolTime(1); });
    // Petrol time follows MAP: 0.2 + 0.008 · 350 = 3.0 ms, and 0.2 + 0.008 · 402.5 = 3.42 ms.
    EXPECT_NEAR(petrol, 0.2 + 0.008 * c.map, 0.05);
  }
}

TEST(EcuCalibration, CalibrationStreamCarriesTheFirstTwentyFiveBytes) {
  Bench b;  // the car as it comes: warm, with the true M and Q of the defaults
  // This three-byte command asks for the calibration stream instead of the live one.
  b.send({0xAA, 0x4D, 0x02});
  b.keepAliveEvery(500 * kMillisecond);
  b.runFor(8 * kSecond);
  // The echo, then frames of 26 bytes, with the echoes of the keep-alives between them.
  const auto bytes = b.received();
  // The three echoed command bytes, then at least 70 calibration frames of 26 bytes.
  ASSERT_GE(bytes.size(), 3u + 26u * 70u);
  EXPECT_EQ((std::vector<std::uint8_t>{bytes[0], bytes[1], bytes[2]}),
            (std::vector<std::uint8_t>{0xAA, 0x4D, 0x02}));
  int frameCount = 0;
  // Each frame starts with E1 and ends with two 55 bytes. A 3F found between frames is a
  // keep-alive echo and is skipped as three bytes.
  for (std::size_t i = 3; i + 26 <= bytes.size();) {
    if (bytes[i] == 0x3F) {
      i += 3;
      continue;
    }
    ASSERT_EQ(bytes[i], 0xE1) << i;
    ASSERT_EQ(bytes[i + 24], 0x55) << i;
    ASSERT_EQ(bytes[i + 25], 0x55) << i;
    i += 26;
    ++frameCount;
  }
  EXPECT_GE(frameCount, 79);
  // Frames from 6 s on are decoded with the 25-byte body. They carry the same leading fields as a
  // live frame.
  const auto frames = b.frames(6 * kSecond, kCalibrationBody);
  ASSERT_GE(frames.size(), 15u);
  for (const Frame& f : frames) {
    EXPECT_NEAR(f.rpm(), 800, 40);
    EXPECT_NEAR(f.map(), 350, 8);
    EXPECT_NEAR(f.petrolTime(1), 3.0, 0.1);
    EXPECT_NEAR(f.petrolTime(5), 3.0, 0.1);
    EXPECT_GT(f.coolant(), 80);  // warm from the start
    EXPECT_NEAR(f.gasPressure() - f.map(), 1000, 15);
    EXPECT_NEAR(f.battery(), 13.8, 0.05);
    EXPECT_TRUE(f.onPetrol());
  }
  // The same command with 00 in place of 02 stops the stream.
  b.send({0xAA, 0x4D, 0x00});
  b.runFor(kSecond);
  EXPECT_FALSE(b.ecu.streaming());
}

TEST(EcuCalibration, RoadCycleCoversIdleCruiseAndOverrun) {
  double lowMap = 1e9, highMap = 0;
  // Sampling every 0.05 s, each point must equal the point one cycle later, so the cycle repeats
  // exactly. Between 18 s and 48 s the engine cruises at 2500 to 3500 rpm.
  for (double t = 0; t < ecusim::kRoadCycleSeconds; t += 0.05) {
    const ecusim::RoadPoint p = ecusim::roadCycleAt(t, 800, 350);
    lowMap = std::min(lowMap, p.mapMbar);
    highMap = std::max(highMap, p.mapMbar);
    const ecusim::RoadPoint next = ecusim::roadCycleAt(t + ecusim::kRoadCycleSeconds, 800, 350);
    EXPECT_EQ(p.rpm, next.rpm) << t;
    EXPECT_EQ(p.mapMbar, next.mapMbar) << t;
    if (t >= 18 && t < 48) {
      EXPECT_GE(p.rpm, 2500) << t;
      EXPECT_LE(p.rpm, 3500) << t;
    }
  }
  // The cycle starts at the idle speed passed in, and its MAP spans from 250 mbar or below up to
  // 940 to 950 mbar.
  EXPECT_EQ(ecusim::roadCycleAt(0, 800, 350).rpm, 800);
  EXPECT_LE(lowMap, 250);
  EXPECT_GE(highMap, 940);
  EXPECT_LE(highMap, 950);
}

TEST(EcuCalibration, OnTheRoadAMisSetGainShowsMostAtHighLoad) {
  // Two drives of the same noise-free car, one on petrol and one on gas: at
  // the same moment of the cycle both see the same manifold pressure and speed.
  auto drive = [](double gain, const Command& fuel) {
    ecusim::EngineSettings s = quiet();
    s.drive = true;
    s.trimSeconds = 0;
    Bench b(s);
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(kSecond);
    sendBothBanks(b, gain, 0.60);
    send(b, fuel);
    // Two full road cycles after the one-second start, so the frames from 2 s cover at least one
    // whole cycle.
    b.runFor(2 * static_cast<Nanos>(ecusim::kRoadCycleSeconds) * kSecond);
    return b.frames(2 * kSecond);
  };
  for (double gain : {1.30, 1.56}) {
    const auto petrol = drive(gain, kSwitchToPetrol);
    const auto gas = drive(gain, kSwitchToGas);
    // Both drives are noise-free and follow the same cycle, so frame k of one matches frame k of
    // the other in time, MAP and speed.
    ASSERT_EQ(petrol.size(), gas.size()) << gain;
    ASSERT_GE(petrol.size(), 1150u) << gain;
    const double m = gainWord(gain) / 16384.0;
    double lowMap = 1e9, highMap = 0, lowRpm = 1e9, highRpm = 0;
    double gapAtHighMap = 0, gapAtLowMap = 0;
    for (std::size_t k = 0; k < petrol.size(); ++k) {
      const Frame& p = petrol[k];
      const Frame& g = gas[k];
      ASSERT_EQ(p.map(), g.map()) << k;
      lowMap = std::min(lowMap, p.map());
      highMap = std::max(highMap, p.map());
      lowRpm = std::min(lowRpm, 1.0 * p.rpm());
      highRpm = std::max(highRpm, 1.0 * p.rpm());
      // With the true M 1.30, the true Q 0.60 and the set Q 0.60, the gas-side petrol time is 0.60
      // + (p - 0.60) · 1.30 / m.
      EXPECT_NEAR(g.petrolTime(1), 0.60 + (p.petrolTime(1) - 0.60) * 1.30 / m, 0.002) << k;
      // The gap is (p - 0.60) · (1 - 1.30 / m). For m ≈ 1.56 that is about a sixth of p - 0.60, so
      // it grows with the petrol time and shows most at high MAP.
      const double gap = p.petrolTime(1) - g.petrolTime(1);
      if (p.map() > 800) gapAtHighMap = std::max(gapAtHighMap, gap);
      if (p.map() < 300) gapAtLowMap = std::max(gapAtLowMap, gap);
    }
    EXPECT_LT(lowMap, 270);
    EXPECT_GT(highMap, 850);
    EXPECT_LT(lowRpm, 850);
    EXPECT_GT(highRpm, 3300);
    if (gain == 1.30) {
      EXPECT_LT(std::abs(gapAtHighMap), 0.002);
    } else {
      EXPECT_GT(gapAtHighMap, 1.0);
      EXPECT_LT(gapAtLowMap, 0.5);
    }
  }
}
