#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ecusim/ecu_simulator.h"
#include "live/live_decode.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"

// The ECU simulator on a simulated line, driven byte by byte as the tool would.
namespace ecusim_bench {

using platform::kMillisecond;
using platform::Nanos;
using platform::sim::Direction;

constexpr Nanos kSecond = 1000 * kMillisecond;
constexpr int kLiveBody = 47;
constexpr int kCalibrationBody = 25;

// One live frame as the tool would read it, decoded with the tool's own conversions.
struct Frame {
  Nanos time;
  std::array<std::uint8_t, 47> body;

  int byte(int n) const { return body[n - 1]; }
  unsigned word(int n) const { return body[n - 1] | body[n] << 8; }

  bool onPetrol() const { return (byte(1) & 0x20) != 0; }
  int rpm() const { return live::rpmFromPeriod(word(live::field::kRpmPeriod)); }
  // The MAP reading in counts, and in mbar.
  double mapCounts() const {
    return live::mapCounts(body[live::field::kMapRaw - 1], body[live::field::kMapRaw]);
  }
  double map() const { return live::mapMbar(mapCounts()); }
  int faultFlags() const { return static_cast<int>(word(live::field::kFaultFlags)); }
  int testFlags() const { return byte(live::field::kTestFlags); }
  double lambda() const { return live::lambdaVolts(body[live::field::kLambdaRaw - 1]); }
  double coolant() const { return live::coolantC(body[live::field::kWaterTempRaw - 1]); }
  double gasPressure() const { return live::gasPressureMbar(word(live::field::kGasPressureRaw)); }
  double battery() const {
    return live::batteryVolts(body[live::field::kBatteryRaw - 1], body[live::field::kBatteryRaw]);
  }
  // Petrol time of injector 1 to 8 in ms, unrounded.
  double petrolTime(int injector) const {
    using namespace live::field;
    static constexpr std::array<int, 8> kByte{kPetrolTime1, kPetrolTime2, kPetrolTime3,
                                              kPetrolTime4, kPetrolTime5, kPetrolTime6,
                                              kPetrolTime7, kPetrolTime8};
    return live::injectionMsExact(word(kByte[injector - 1]));
  }
  double gasTime() const { return live::injectionMsExact(word(live::field::kGasTime1)); }
  int status() const { return static_cast<int>(word(live::field::kStatusFlags)); }
};

// The ECU simulator on COM1, with an engine unless `settings` is unset.
struct Bench {
  explicit Bench(std::optional<ecusim::EngineSettings> settings = ecusim::EngineSettings{},
                 std::uint8_t cylinderMask = 15,
                 ecusim::StartWith start = ecusim::StartWith::Program)
      : ecu(start) {
    if (settings) ecu.engine.emplace(*settings);
    ecu.config[79] = cylinderMask;
    for (int w = 7; w <= 10; ++w) ecu.table[w] = 0;
    port.attach(1, ecu);
    port.setPortNumber(1);
    EXPECT_TRUE(port.open());
  }

  void send(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) port.write(b);
  }
  void startLive() { send({0xAA, 0x37, 0x02}); }
  void keepAliveEvery(Nanos period) {
    keepAlive_ = [this, period] {
      send({0x3F, 0x96, 0x29});
      loop.scheduleIn(period, keepAlive_);
    };
    loop.scheduleIn(period, keepAlive_);
  }
  void runFor(Nanos d) { loop.runFor(d); }

  // The bytes the ECU sent that had arrived at `from` or later.
  std::vector<std::uint8_t> received(Nanos from = 0) const {
    std::vector<std::uint8_t> out;
    for (const auto& b : port.trace())
      if (b.direction == Direction::ToTool && b.time >= from) out.push_back(b.value);
    return out;
  }

  // The good frames the ECU sent whose first byte left at `from` or later;
  // `bodyLength` 25 reads the frames of the calibration stream.
  std::vector<Frame> frames(Nanos from = 0, int bodyLength = kLiveBody) const {
    std::vector<platform::sim::LineByte> in;
    for (const auto& b : port.trace())
      if (b.direction == Direction::ToTool) in.push_back(b);
    const std::size_t length = static_cast<std::size_t>(bodyLength);
    std::vector<Frame> out;
    for (std::size_t i = 0; i + length < in.size(); ++i) {
      if (in[i].value != 0xE1 || in[i + 24].value != 0x55 || in[i + 25].value != 0x55) continue;
      Frame f{in[i].time, {}};
      for (std::size_t k = 0; k < length; ++k) f.body[k] = in[i + 1 + k].value;
      if (f.time >= from) out.push_back(f);
      i += length;
    }
    return out;
  }
  Frame lastFrame() const { return frames().back(); }

  // Mean of `value` over the frames in [from, to).
  double mean(Nanos from, Nanos to, const std::function<double(const Frame&)>& value) const {
    double sum = 0;
    int n = 0;
    for (const Frame& f : frames(from)) {
      if (f.time >= to) break;
      sum += value(f);
      ++n;
    }
    EXPECT_GT(n, 0);
    return n ? sum / n : 0;
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop, platform::sim::Trace::Kept};
  ecusim::EcuSimulator ecu;

 private:
  std::function<void()> keepAlive_;
};

}  // namespace ecusim_bench
