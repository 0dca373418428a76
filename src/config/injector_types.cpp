/*
 * Keeps three tables indexed by injector type position 0..6: where each type's option flag lives,
 * the constant words it loads and its flow law. All three must therefore keep the same type order.
 * chooseInjectorType sets only the chosen type's flag and copies that type's preset into the
 * block. It then recomputes the flow constant, which reads the type back from the flags and
 * combines it with the block's nozzle entry.
 */
#include "config/injector_types.h"

#include <array>
#include <cmath>

namespace config {

namespace {

// Where a type's flag lives: flags 0..15 or the flags of entry 51.
struct TypeFlag {
  bool second;
  int index;
};
constexpr std::array<TypeFlag, kInjectorTypes> kTypeFlags{{
    {false, 3},
    {false, 4},
    {false, 5},
    {false, 10},
    {true, 6},
    {true, 7},
    {true, 5},
}};

// Returns a reference so that one lookup serves both reading and writing; type must lie in 0..6,
// as the array is indexed unchecked.
std::uint8_t& flagOf(Flags& flags, Flags2& flags2, int type) {
  const TypeFlag& f = kTypeFlags[type];
  return f.second ? flags2[f.index] : flags[f.index];
}

constexpr unsigned kPeakSlope = 4573;

// The constants a type loads (raw words).
struct InjectorPreset {
  unsigned PeakBase;
  unsigned GasDeadTime;
  unsigned MinGasTime;  // data table word 16
  unsigned InjectorParamA, InjectorParamB;
  unsigned HoldSlope;
  unsigned HoldBase;
};

constexpr std::array<InjectorPreset, kInjectorTypes> kPresets{{
    {15900, 3380, 5080, 169, 40, 21365, 60725},
    {15900, 3380, 5080, 169, 40, 21365, 60725},
    {13900, 1820, 3320, 18, 18, 18160, 51616},
    {15900, 3400, 5200, 30, 30, 21365, 60725},
    {14920, 2000, 4000, 18, 18, 21365, 60725},
    {14920, 2000, 4000, 18, 18, 21365, 60725},
    {14540, 2000, 3820, 18, 18, 17840, 50705},
}};

// Effective area added to the nozzle (mm2) and flow factor of each type.
struct FlowLaw {
  float addedArea;
  float factor;
};
constexpr std::array<FlowLaw, kInjectorTypes> kFlowLaws{{
    {0, 0.211f},
    {0.1595f, 0.1966f},
    {1.646f, 0.1284f},
    {0, 0.211f},
    {0.621f, 0.1658f},
    {0.56f, 0.176f},
    {0.621f, 0.1658f},
}};

// Sets the flag of `type` and clears the other six.
void selectInjectorType(Flags& flags, Flags2& flags2, int type) {
  // Writes all seven flags, so no earlier type's flag stays set beside the new one.
  for (int t = 0; t < kInjectorTypes; ++t) flagOf(flags, flags2, t) = t == type ? 1 : 0;
}

float nozzleDiameter(int nozzle) {
  // Position 0 is 1.50 mm and each further position adds 0.05 mm, so position 49 is 3.95 mm.
  return 1.50f + 0.05f * static_cast<float>(nozzle);
}

}  // namespace

std::optional<int> injectorType(const Flags& flags, const Flags2& flags2) {
  std::optional<int> type;
  for (int t = 0; t < kInjectorTypes; ++t) {
    const TypeFlag& f = kTypeFlags[t];
    if ((f.second ? flags2[f.index] : flags[f.index]) != 0) type = t;
  }
  return type;
}

unsigned chooseInjectorType(Block& b, Flags& flags, Flags2& flags2, int type) {
  // The flag goes first because updateFlowConstant below finds the type only through the flags.
  selectInjectorType(flags, flags2, type);
  const InjectorPreset& p = kPresets[type];
  setWord(b, PeakSlope, kPeakSlope);
  setWord(b, PeakBase, p.PeakBase);
  setWord(b, GasDeadTime, p.GasDeadTime);
  // These two go into single entries as they are; the other preset values are written as words.
  b[InjectorParamA] = p.InjectorParamA;
  b[InjectorParamB] = p.InjectorParamB;
  setWord(b, HoldSlope, p.HoldSlope);
  setWord(b, HoldBase, p.HoldBase);
  updateFlowConstant(b, flags, flags2);
  return p.MinGasTime;
}

std::optional<unsigned> flowConstant(int nozzle, int type) {
  if (nozzle < 0 || nozzle >= kNozzles) return std::nullopt;
  const float radius = nozzleDiameter(nozzle) / 2;
  const float area = radius * radius * 3.1416f;
  const FlowLaw& law = kFlowLaws[type];
  // Nozzle 49 with type 2: area 12.254 plus 1.646 is 13.900, times 0.1284 is about 1.7848, and
  // 32768 over that rounds to 18360.
  const float k = std::nearbyint(32768.0f / ((area + law.addedArea) * law.factor));
  // Nozzle 0 with type 0 gives about 87881 (32768 / (1.767 x 0.211)), so it is capped.
  return k > 65400 ? 65400u : static_cast<unsigned>(k);
}

void updateFlowConstant(Block& b, const Flags& flags, const Flags2& flags2) {
  const std::optional<int> type = injectorType(flags, flags2);
  if (!type) return;
  if (const auto k = flowConstant(static_cast<int>(b[NozzleIndex]), *type))
    setWord(b, FlowConstant, *k);
}

}  // namespace config
