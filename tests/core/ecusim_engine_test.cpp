/*
 * Checks the simulated engine behind the ECU: coolant warm-up, key-on cranking and stopping, idle
 * readings and their response to load, fuel and bank switching in test mode, and the petrol time
 * that gain and offset words lead to on gas. Also covered are the fault flag taken from the stored
 * fault words, the stream ending without keep-alives, a pulled cable and seeded repeatability.
 * Each test builds a Bench, starts the live stream, keeps it alive and reads decoded frames from
 * the port trace. The last test instead runs the tool's own petrol check against the engine
 * through `SimFixture`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ecusim_bench.h"
#include "support/sim_fixture.h"

using ecusim_bench::Bench;
using ecusim_bench::Frame;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;
using platform::sim::Direction;

namespace {

// Most tests here start warm so that coolant warm-up does not affect their readings.
ecusim::EngineSettings warm() {
  ecusim::EngineSettings s;
  s.startWarm = true;
  return s;
}

}  // namespace

TEST(EcuEngine, CoolantPassesFiftyFiveWithinMinutesOrStartsWarm) {
  struct Case {
    bool startWarm;
    double firstAbove;  // earliest and latest time (s) the coolant reaches 55 degC
    double lastAbove;
  };
  // A cold engine must first pass 55 °C between 60 s and 240 s; a warm one must do so within the
  // first second.
  for (const Case c : {Case{false, 60, 240}, Case{true, 0, 1}}) {
    ecusim::EngineSettings s;
    s.startWarm = c.startWarm;
    Bench b(s);
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(300 * kSecond);
    const auto frames = b.frames();
    // Five minutes of frames at about ten per second.
    ASSERT_GT(frames.size(), 2500u);
    if (!c.startWarm) {
      EXPECT_LT(frames.front().coolant(), 25);
    }
    const auto hot = std::find_if(frames.begin(), frames.end(),
                                  [](const Frame& f) { return f.coolant() >= 55; });
    ASSERT_NE(hot, frames.end()) << c.startWarm;
    const double at = static_cast<double>(hot->time) / kSecond;
    EXPECT_GE(at, c.firstAbove) << c.startWarm;
    EXPECT_LE(at, c.lastAbove) << c.startWarm;
    for (std::size_t i = 1; i < frames.size(); ++i)
      ASSERT_GE(frames[i].coolant(), frames[i - 1].coolant()) << i;
    EXPECT_LT(frames.back().coolant(), 90);
  }
}

TEST(EcuEngine, EngineCranksWhenTheKeyIsTurnedAndStopsWithIt) {
  ecusim::EngineSettings s = warm();
  // Before `keyOnAt` the engine is stopped. The frame time ranges below separate stopped (before 2
  // s), cranking (2 s to 2.8 s) and running (after 5 s).
  s.keyOnAt = 2 * kSecond;
  Bench b(s);
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(6 * kSecond);
  for (const Frame& f : b.frames()) {
    const double t = static_cast<double>(f.time) / kSecond;
    // Status bit 0x0002 is the speed signal; it is absent while the engine stands.
    const bool speedSignal = (f.status() & 0x0002) != 0;
    if (t < 2.0) {
      EXPECT_EQ(f.rpm(), 75) << t;  // the engine-stopped reading
      EXPECT_FALSE(speedSignal) << t;
      EXPECT_EQ(f.petrolTime(1), 0) << t;
      EXPECT_NEAR(f.map(), 1013, 2) << t;
    } else if (t < 2.8) {
      EXPECT_GT(f.rpm(), 150) << t;
      EXPECT_LT(f.rpm(), 400) << t;
      EXPECT_TRUE(speedSignal) << t;
      // Cranking pulls the battery below 11.5 V.
      EXPECT_LT(f.battery(), 11.5) << t;
    } else if (t > 5.0) {
      EXPECT_NEAR(f.rpm(), 800, 40) << t;
      EXPECT_TRUE(speedSignal) << t;
    }
  }
  // Clearing `keyOnAt` turns the key off, and within a second the frames read stopped again.
  b.ecu.engine->settings.keyOnAt.reset();
  b.runFor(kSecond);
  EXPECT_EQ(b.lastFrame().rpm(), 75);
  EXPECT_EQ(b.lastFrame().status() & 0x0002, 0);
}

TEST(EcuEngine, IdleValuesDecodeIntoTheirRangesAndMapRisesWithLoad) {
  Bench b(warm());
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(10 * kSecond);
  // Frames from 5 s to 10 s, about 50, to check ranges and spread.
  const auto idle = b.frames(5 * kSecond);
  ASSERT_GE(idle.size(), 45u);
  int minRpm = 100000, maxRpm = 0;
  double minLambda = 10, maxLambda = 0;
  for (const Frame& f : idle) {
    minRpm = std::min(minRpm, f.rpm());
    maxRpm = std::max(maxRpm, f.rpm());
    minLambda = std::min(minLambda, f.lambda());
    maxLambda = std::max(maxLambda, f.lambda());
    EXPECT_NEAR(f.map(), 350, 8);
    for (int i = 1; i <= 8; ++i) {
      EXPECT_GE(f.petrolTime(i), 2.5) << i;
      EXPECT_LE(f.petrolTime(i), 3.5) << i;
    }
    EXPECT_NEAR(f.gasPressure() - f.map(), 1000, 15);
    EXPECT_NEAR(f.battery(), 13.8, 0.05);
    EXPECT_TRUE(f.onPetrol());
    EXPECT_EQ(f.gasTime(), 0);
    EXPECT_EQ(f.testFlags(), 0);
    EXPECT_EQ(f.faultFlags(), 0);
    EXPECT_EQ(f.status(), 0x0002);  // speed signal; bits 2, 7 and 15 clear
    EXPECT_NEAR((f.byte(27) - 128) / 24.0, 0.92, 0.01);
  }
  EXPECT_GE(minRpm, 770);
  EXPECT_LE(maxRpm, 830);
  EXPECT_LT(minRpm, maxRpm);  // small noise, not a fixed number
  EXPECT_LT(minLambda, 0.2);
  EXPECT_GT(maxLambda, 0.7);

  // Raising the load to 0.3 lifts MAP from about 350 to 545 mbar and the petrol time above 4 ms,
  // while gas pressure keeps 1000 mbar above MAP.
  b.ecu.engine->settings.load = 0.3;
  b.runFor(3 * kSecond);
  const Frame loaded = b.lastFrame();
  EXPECT_NEAR(loaded.map(), 545, 8);
  EXPECT_GT(loaded.petrolTime(1), 4.0);
  EXPECT_NEAR(loaded.gasPressure() - loaded.map(), 1000, 15);
}

TEST(EcuEngine, FuelSwitchGoesToGasAndBack) {
  Bench b(warm());
  // 16384 / 16384 gives M 1.0, and 1000 / 2000 gives Q 0.5 ms.
  b.ecu.table[3] = 16384;  // M 1.0
  b.ecu.table[4] = 1000;   // Q 0.5 ms
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(3 * kSecond);
  b.send({0x21, 0x21, 0x05});
  // The 30 ms pause keeps the two commands as separate frames for the ECU.
  b.runFor(30 * kMillisecond);
  b.send({0x16, 0x16, 0x01});
  b.runFor(2 * kSecond);
  const Frame gas = b.lastFrame();
  EXPECT_FALSE(gas.onPetrol());
  // On gas, mode bit 0x20 clears and status bit 0x0080 sets.
  EXPECT_EQ(gas.status() & 0x0080, 0x0080);
  EXPECT_EQ(gas.testFlags(), 0x03);  // both banks of a four-cylinder ECU
  EXPECT_NEAR(gas.gasTime(), (gas.petrolTime(1) - 0.5) * 1.0, 0.001);
  EXPECT_GT(gas.gasTime(), 1.0);

  b.send({0x16, 0x16, 0x0F});
  b.runFor(30 * kMillisecond);
  // After returning to petrol, this code clears the test flags.
  b.send({0x21, 0x21, 0x0A});
  b.runFor(2 * kSecond);
  const Frame petrol = b.lastFrame();
  EXPECT_TRUE(petrol.onPetrol());
  EXPECT_EQ(petrol.status() & 0x0080, 0);
  EXPECT_EQ(petrol.testFlags(), 0);
  EXPECT_EQ(petrol.gasTime(), 0);
}

TEST(EcuEngine, BankCodesSwitchBanksOnlyInsideATestMode) {
  struct Step {
    // A code of 0xFF in this table stands for the switch-to-gas command rather than a bank code.
    std::uint8_t code;  // 21 21 code; 0xFF: 16 16 01
    std::uint8_t testFlags;
    bool onPetrol = true;
  };
  struct Case {
    std::uint8_t cylinderMask;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {255,
       {{0x0E, 0x00},  // no test mode yet: ignored
        {0x14, 0x00},
        {0x0E, 0x01},
        {0x17, 0x03},
        {0x38, 0x07},
        {0x4E, 0x0F},
        {0x29, 0x0E},
        {0x20, 0x0C},
        {0x41, 0x08},
        {0x57, 0x00},
        {0x17, 0x02},
        {0x00, 0x00}}},  // the end of the test mode puts every bank back
      {15,
       {{0x14, 0x00},
        {0x38, 0x00},
        {0x4E, 0x00},
        {0x0E, 0x01},
        {0xFF, 0x03, false},
        {0x29, 0x02, false}}},
  };
  // With mask 15 only four cylinders exist, so the codes that set flags 0x04 and 0x08 on the
  // eight-cylinder ECU change nothing.
  for (const Case& c : cases) {
    Bench b(warm(), c.cylinderMask);
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(kSecond);
    for (const Step& s : c.steps) {
      if (s.code == 0xFF) {
        b.send({0x16, 0x16, 0x01});
      } else {
        b.send({0x21, 0x21, s.code});
      }
      // 300 ms gives time for at least one frame sent after the command.
      b.runFor(300 * kMillisecond);
      const Frame f = b.lastFrame();
      EXPECT_EQ(f.testFlags(), s.testFlags) << int(c.cylinderMask) << " " << int(s.code);
      EXPECT_EQ(f.onPetrol(), s.onPetrol) << int(c.cylinderMask) << " " << int(s.code);
    }
  }
}

TEST(EcuEngine, PetrolTimeOnGasSettlesWhereTheTrueGainAndOffsetPutIt) {
  ecusim::EngineSettings s = warm();
  s.truth[1] = {1.10, 0.40};
  Bench b(s, 255);
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(kSecond);
  // M 1.0 and Q 0.40 ms for bank 1, M 1.5 and Q -0.50 ms for bank 2.
  b.send({0x00, 0x2A, 0x40});
  b.send({0x20, 0x60, 0x03});
  b.send({0x00, 0x28, 0x60});
  b.send({0x18, 0x5E, 0xFC});
  b.runFor(3 * kSecond);
  EXPECT_EQ(b.ecu.table[3], 16384);
  EXPECT_EQ(b.ecu.table[4], 800);
  EXPECT_EQ(b.ecu.table[15], 24576);
  EXPECT_EQ(b.ecu.table[17], 64536);

  const Nanos t0 = b.loop.now();
  const double base1 = b.mean(t0 - 2 * kSecond, t0, [](const Frame& f) { return f.petrolTime(1); });
  const double base2 = b.mean(t0 - 2 * kSecond, t0, [](const Frame& f) { return f.petrolTime(5); });
  EXPECT_NEAR(base1, base2, 0.01);  // on petrol both banks get the same time

  struct Expect {
    int injector;
    double base, gain, offset, trueGain, trueOffset;
  };
  // On gas with the whole bank switched, balance gives Q + (base - Q*) · M* / M; for bank 1 with a
  // 3.0 ms base, 0.40 + 2.40 · 1.30 = 3.52 ms.
  auto settled = [](const Expect& e) {
    return e.offset + (e.base - e.trueOffset) * e.trueGain / e.gain;
  };
  const Expect bank1{1, base1, 1.0, 0.40, 1.30, 0.60};
  const Expect bank2{5, base2, 1.5, -0.50, 1.10, 0.40};

  b.send({0x16, 0x16, 0x01});
  b.runFor(2 * kSecond);
  for (const Expect& e : {bank1, bank2}) {
    // The first frame after the switch is still over 0.1 ms away from the settled value, because
    // the trim takes time to follow.
    const Frame first = b.frames(t0 + 10 * kMillisecond).front();
    EXPECT_GT(std::abs(first.petrolTime(e.injector) - settled(e)), 0.1) << e.injector;
    const double onGas = b.mean(t0 + 1500 * kMillisecond, t0 + 2 * kSecond,
                                [&](const Frame& f) { return f.petrolTime(e.injector); });
    EXPECT_NEAR(onGas, settled(e), 0.03) << e.injector;
  }

  // The automatic calibration's codes set both banks: M 1.30, Q 0.60 ms.
  b.send({0x33, 0x2C, 0x53});
  b.send({0xB0, 0x63, 0x04});
  const Nanos t1 = b.loop.now();
  b.runFor(2 * kSecond);
  for (const Expect& e : {Expect{1, base1, 21299 / 16384.0, 0.60, 1.30, 0.60},
                          Expect{5, base2, 21299 / 16384.0, 0.60, 1.10, 0.40}}) {
    const double onGas = b.mean(t1 + 1500 * kMillisecond, t1 + 2 * kSecond,
                                [&](const Frame& f) { return f.petrolTime(e.injector); });
    EXPECT_NEAR(onGas, settled(e), 0.03) << e.injector;
  }
  // Bank 1's truth equals these values, so its petrol time returns to the base.
  EXPECT_NEAR(b.mean(t1 + 1500 * kMillisecond, t1 + 2 * kSecond,
                     [](const Frame& f) { return f.petrolTime(1); }),
              base1, 0.03);  // a true calibration leaves the petrol time as on petrol
}

TEST(EcuEngine, FaultFlagTwelveFollowsTheStoredFaultWords) {
  Bench b(warm());
  b.startLive();
  b.keepAliveEvery(kSecond);
  // Each pass clears words 7 to 10, sets bit 0x0004 in at most one of them, and fills words 6 and
  // 11. Only a word from 7 to 10 raises fault flag 0x1000.
  for (int w = 6; w <= 11; ++w) {
    for (int v = 7; v <= 10; ++v) b.ecu.table[v] = 0;
    if (w >= 7 && w <= 10) b.ecu.table[w] = 0x0004;
    b.ecu.table[6] = 0x1234;  // neighbours of the fault words do not count
    b.ecu.table[11] = 0x1234;
    b.runFor(300 * kMillisecond);
    EXPECT_EQ(b.lastFrame().faultFlags(), (w >= 7 && w <= 10) ? 0x1000 : 0) << w;
  }
}

TEST(EcuEngine, StreamStopsWhenKeepAlivesStop) {
  for (bool keepAlive : {false, true}) {
    Bench b(warm());
    b.startLive();
    if (keepAlive) b.keepAliveEvery(kSecond);
    b.runFor(10 * kSecond);
    const Frame last = b.lastFrame();
    if (keepAlive) {
      EXPECT_GT(last.time, 9800 * kMillisecond);
      EXPECT_TRUE(b.ecu.streaming());
    } else {
      // Without keep-alives the last frame falls between 2.8 s and 3.2 s and streaming has ended.
      EXPECT_GT(last.time, 2800 * kMillisecond);
      EXPECT_LT(last.time, 3200 * kMillisecond);
      EXPECT_FALSE(b.ecu.streaming());
    }
  }
}

TEST(EcuEngine, PulledCableSilencesBothDirectionsForItsTime) {
  struct Case {
    Nanos pulled;
    bool streamSurvives;  // keep-alives lost for longer than the ECU waits end the stream
  };
  for (const Case c : {Case{1500 * kMillisecond, true}, Case{5 * kSecond, false}}) {
    Bench b(warm());
    b.startLive();
    b.keepAliveEvery(500 * kMillisecond);
    b.runFor(2 * kSecond);
    const Nanos t0 = b.loop.now();
    const std::size_t commandsBefore = b.ecu.commands().size();
    b.ecu.pullCable(c.pulled);
    b.runFor(100 * kMillisecond);
    b.send({0x16, 0x16, 0x01});  // lost on the way
    // Run until 100 ms before the cable returns, check that no command got through, then run the
    // last 100 ms.
    b.runFor(c.pulled - 200 * kMillisecond);
    EXPECT_EQ(b.ecu.commands().size(), commandsBefore);
    b.runFor(100 * kMillisecond);
    for (const auto& byte : b.port.trace()) {
      if (byte.direction != Direction::ToTool) continue;
      // After 60 ms nothing reaches the tool until the cable is back.
      EXPECT_FALSE(byte.time > t0 + 60 * kMillisecond && byte.time < t0 + c.pulled)
          << byte.time;  // a frame already on the wire may finish
    }
    b.runFor(2 * kSecond);
    const auto after = b.frames(t0 + c.pulled);
    EXPECT_EQ(!after.empty(), c.streamSurvives) << c.pulled;
    EXPECT_EQ(b.ecu.streaming(), c.streamSurvives) << c.pulled;
    if (!after.empty()) {
      // Frames resume within 200 ms, and the engine is still on petrol because the gas command was
      // lost.
      EXPECT_LT(after.front().time, t0 + c.pulled + 200 * kMillisecond);
      EXPECT_TRUE(after.back().onPetrol());
    }
  }
}

TEST(EcuEngine, SameSeedGivesTheSameBytes) {
  auto bytesWithSeed = [](std::uint32_t seed) {
    ecusim::EngineSettings s;
    s.seed = seed;
    Bench b(s);
    b.startLive();
    b.keepAliveEvery(kSecond);
    b.runFor(5 * kSecond);
    // Noise comes from the seed, so equal seeds give equal bytes and different seeds differ.
    return b.port.sentBytes(Direction::ToTool);
  };
  EXPECT_EQ(bytesWithSeed(7), bytesWithSeed(7));
  EXPECT_NE(bytesWithSeed(7), bytesWithSeed(8));
}

class EngineBehindTheTool : public SimFixture {};

TEST_F(EngineBehindTheTool, PetrolCheckCompletesAndLeavesTheEngineOnPetrol) {
  openEcuPort(1);
  for (bool startOnGas : {false, true}) {
    ecu.engine.emplace(warm());
    loop.runFor(2 * kSecond);
    // The gas command is given to the engine directly, not sent over the line, so the trace
    // cleared next holds only what the tool sends.
    if (startOnGas) ecu.engine->command({0x16, 0x16, 0x01});
    port.clearTrace();
    bool passed = false;
    loop.run([&] { passed = tool.shell.benzkontrol(); });
    EXPECT_TRUE(passed) << startOnGas;
    EXPECT_FALSE(ecu.streaming()) << startOnGas;
    const Bytes sent = toEcu();
    const Bytes toPetrol{0x16, 0x16, 0x0F};
    const bool sentToPetrol =
        std::search(sent.begin(), sent.end(), toPetrol.begin(), toPetrol.end()) != sent.end();
    // The tool sends the to-petrol command only when the engine started on gas.
    EXPECT_EQ(sentToPetrol, startOnGas);
    // The engine is stepped by hand to get a fresh live frame after the stream has stopped; mode
    // bit 0x20 is the on-petrol bit that `Frame::onPetrol` reads.
    ecu.live = ecu.engine->step(loop.now(), ecu.table, ecu.config[79]);
    EXPECT_EQ(ecu.live.modeFlags & 0x20, 0x20) << startOnGas;
  }
}
