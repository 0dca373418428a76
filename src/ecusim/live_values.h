#pragma once

#include <array>
#include <cstdint>

namespace ecusim {

// Raw live values as the ECU sends them (byte layout of the live reply).
struct LiveValues {
  std::uint8_t modeFlags = 0x20;     // bit 5: engine on petrol
  std::uint16_t petrolTime1 = 6000;  // 1/2000 ms: 3.00 ms
  std::uint16_t petrolTime5 = 6000;
  std::uint16_t rpmPeriod = 4688;          // 3750000 / 4688: 800 RPM
  std::uint8_t mapLow = 64, mapHigh = 26;  // 420 counts: 350 mbar
  std::uint16_t faultFlags = 0;
  std::uint8_t testFlags = 0;
  std::uint8_t lambdaRaw = 32;                      // 0.45 V
  std::uint8_t waterTempRaw = 88;                   // 80 degC
  std::uint16_t gasPressureRaw = 2284;              // 1350 mbar
  std::uint8_t batteryLow = 16, batteryHigh = 193;  // 13.80 V
  std::uint8_t gasTempRaw = 139;                    // 30 degC
  std::uint8_t fuelLevelRaw = 150;
  std::array<std::uint16_t, 8> petrolTimes{6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};
  std::uint16_t gasTime1 = 0;
  std::uint16_t statusFlags = 0x0002;  // bit 1: engine speed signal present
  std::uint8_t correctionFlags = 0;
};

// The live reply's body, bytes 1 to 47 (the reply code 0xE1 not included).
std::array<std::uint8_t, 47> encodeLiveBody(const LiveValues& v);

}  // namespace ecusim
