#include "ecusim/factory_memory.h"

namespace ecusim {

std::array<std::uint8_t, 81> factoryConfig() {
  return {
      172,                  // 0: switch to gas above 40 degC
      105,                  // 1: minimum rail pressure 1000 mbar
      196,  9,              // 2, 3: switch-over at 1500 RPM (period 2500)
      0,    0,              // 4, 5
      4,                    // 6: four turns on petrol and gas together
      152,  176, 200, 224,  // 7 to 10: fuel level thresholds 1, 2, 3, 4 V
      50,                   // 11: switch delay 5.0 s
      10,                   // 12: dead time 1.0 s
      55,                   // 13: tip-in decay, from bytes 60 and 14
      20,                   // 14: tip-in resolving time 1.0 s
      0,    0,   0,   0,    // 15 to 18
      0xCC,                 // 19: cold correction, injector type 0, tip-in, tip-out
      0x21,                 // 20: switch to petrol on idle, beeper on switch-over
      190,  35,             // 21, 22: gas battery slope 9150
      136,  19,             // 23, 24: gas base time 2.5 ms
      190,  35,             // 25, 26: petrol battery slope 9150
      208,  7,              // 27, 28: petrol base time 1.0 ms
      221,  17,             // 29, 30: peak slope 4573
      28,   62,             // 31, 32: peak base 15900 (4.5 ms at 13.8 V)
      32,   78,             // 33, 34: hold slope 20000
      96,   234,            // 35, 36: hold base 60000
      100,                  // 37: drive frequency code
      20,                   // 38: tip-in stay time 1.0 s
      208,  7,              // 39, 40: injection delay 1.0 ms
      48,   117,            // 41, 42: flow constant 30000
      184,  11,             // 43, 44: gas dead time 1.5 ms
      10,   20,             // 45, 46: injector type constants
      150,  200,            // 47, 48: cold correction at 50.5 and 22.8 degC
      0,    0,              // 49, 50
      0x02,                 // 51: engine speed signal connected
      10,                   // 52: nozzle 2.00 mm
      12,   34,  56,  78,   // 53 to 56: P1 sensor constants
      0,    0,              // 57, 58
      30,                   // 59: tip-in DeltaTonP 3.0 ms
      154,                  // 60: tip-in enrichment 20 %
      100,  0,              // 61, 62: tip-out 300 RPM/s
      55,                   // 63: tip-out decay, from bytes 65 and 64
      20,                   // 64: tip-out resolving time 1.0 s
      102,                  // 65: tip-out enrichment -20 %
      20,                   // 66: tip-out stay time 1.0 s
      237,  20,             // 67, 68: switch to petrol below 700 RPM on idle
      79,   18,             // 69, 70: back above 800 RPM
      30,                   // 71: return to gas after 3.0 s
      0,                    // 72
      232,  3,              // 73, 74: double pulse 0.5 ms
      0,    0,   0,   0,    // 75 to 78
      15,                   // 79: injectors 1 to 4
      4,                    // 80: four cylinders
  };
}

std::array<std::uint16_t, 42> factoryTable() {
  std::array<std::uint16_t, 42> t{};
  t[0] = 19661;   // reference gain 1.2
  t[1] = 64536;   // reference offset -0.5 ms
  t[2] = 6000;    // idle petrol time 3.0 ms
  t[3] = 19661;   // bank 1 gain 1.2
  t[4] = 64536;   // bank 1 offset -0.5 ms
  t[5] = 16384;   // lambda correction
  t[11] = 6000;   // bank 2 idle petrol time 3.0 ms
  t[13] = 3000;   // gas to petrol below 1.5 ms
  t[14] = 3;      // program version code
  t[15] = 19661;  // bank 2 gain 1.2
  t[16] = 4000;   // minimum gas time 2.0 ms
  t[17] = 64536;  // bank 2 offset -0.5 ms
  t[18] = 6553;   // Kmap 0.01 ms/mbar
  t[19] = 33018;  // Omap 0.25 ms
  t[20] = 100;    // map slope
  t[21] = 65486;  // map intercept -50 mbar
  return t;       // words 7 to 10: no stored faults; detection not run yet
}

}  // namespace ecusim
