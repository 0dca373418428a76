/*
 * Turns the configuration block and two data table words into what the vehicle page shows, and
 * turns the page's edits back into the block. Each function stands alone, and vehicleView calls
 * the readers together. The cylinder mask is looked up by exact value, and choosing a pressure
 * sensor writes fixed constants and flag 11.
 */
#include "config/vehicle_codecs.h"

#include <algorithm>
#include <array>

#include "common/numeric.h"
#include "config/injector_types.h"

namespace config {

namespace {

struct CylinderOutputs {
  double mask;
  int outputs;
  bool vEngine;
};
// Masks 15, 63 and 255 map to 4, 6 and 8 outputs; only the 6- and 8-output ECUs show the V-engine
// box.
constexpr std::array<CylinderOutputs, 3> kCylinderOutputs{{
    {15, 4, false},
    {63, 6, true},
    {255, 8, true},
}};

const CylinderOutputs* outputsOf(double mask) {
  const auto* it = std::find_if(kCylinderOutputs.begin(), kCylinderOutputs.end(),
                                [mask](const CylinderOutputs& c) { return c.mask == mask; });
  // Any other mask, such as 0 or 31, gives null, and both callers then return nothing.
  return it == kCylinderOutputs.end() ? nullptr : it;
}

constexpr std::array<std::array<std::uint8_t, 4>, 2> kP1Constants{{
    {143, 65, 169, 0},
    {80, 108, 58, 0},
}};

}  // namespace

std::optional<int> cylinderOutputs(double cylinderMask) {
  const CylinderOutputs* c = outputsOf(cylinderMask);
  return c ? std::optional<int>(c->outputs) : std::nullopt;
}

std::optional<bool> vEngineBoxVisible(double cylinderMask) {
  const CylinderOutputs* c = outputsOf(cylinderMask);
  return c ? std::optional<bool>(c->vEngine) : std::nullopt;
}

std::optional<int> injectionTypeEntry(double detectionValue8) {
  // Thresholds are checked from the top: 40000 gives entry 0, 20000 entry 2, 500 entry 1, and 5000
  // falls in the gap and gives nothing.
  if (detectionValue8 >= 32768) return 0;
  if (detectionValue8 >= 16384) return 2;
  if (detectionValue8 < 1024) return 1;
  return std::nullopt;
}

std::optional<int> nozzleListIndex(double nozzleEntry) {
  if (nozzleEntry < 0 || nozzleEntry >= kNozzles) return std::nullopt;
  // A fractional entry is cut toward zero.
  return static_cast<int>(nozzleEntry);
}

int p1SensorIndex(const Flags& flags) {
  return flags[11] != 0 ? 1 : 0;
}

void chooseP1Sensor(Block& b, Flags& flags, int index) {
  // index must be 0 or 1; its four constants overwrite the block from P1Cal0 on.
  std::copy(kP1Constants[index].begin(), kP1Constants[index].end(), b.begin() + P1Cal0);
  flags[11] = static_cast<std::uint8_t>(index);
}

double minGasTimeMs(double word) {
  return numeric::round(word / 2000, 1);
}

double steppedMinGasTime(double ms, Direction d) {
  // Each step moves 0.1 ms and is held to 0.5..4: from 3.95 a step up gives 4.05, which is held at
  // 4, and rounding again removes the binary error the 0.1 brings.
  double next = ms + sign(d) * 0.1;
  if (next > 4) next = 4;
  if (next < 0.5) next = 0.5;
  return numeric::round(next, 1);
}

double minGasTimeWord(double ms) {
  // The inverse of minGasTimeMs: 1.5 ms gives word 3000.
  return numeric::round(ms * 2000);
}

int scrollPosition(const ScrollRange& range, unsigned value) {
  // On the injection delay bar, a stored 100 puts the bar at 200 and a stored 30000 at 20000.
  return static_cast<int>(
      std::clamp(value, static_cast<unsigned>(range.min), static_cast<unsigned>(range.max)));
}

VehicleView vehicleView(const Block& b, const Flags& flags, const Flags2& flags2,
                        double minGasTimeWord, double detectionValue8) {
  const unsigned delay = word(b, InjectionDelay);
  const unsigned pulse = word(b, DoublePulseTime);
  return {
      .cylinderOutputs = cylinderOutputs(b[CylinderMask]),
      .vEngineVisible = vEngineBoxVisible(b[CylinderMask]),
      .cylinderCount = b[CylinderCount],
      .injectionTypeEntry = injectionTypeEntry(detectionValue8),
      .p1Sensor = p1SensorIndex(flags),
      .injectorType = injectorType(flags, flags2),
      .nozzle = nozzleListIndex(b[NozzleIndex]),
      .injectionDelayScroll = scrollPosition(kInjectionDelayScroll, delay),
      .injectionDelayMs = timeMs(delay),
      .doublePulseScroll = scrollPosition(kDoublePulseScroll, pulse),
      .doublePulseMs = timeMs(pulse),
      .minGasTimeMs = minGasTimeMs(minGasTimeWord),
  };
}

}  // namespace config
