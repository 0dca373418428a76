/*
 * Packs LiveValues into the 47-byte live reply body at fixed offsets, with 16-bit words written
 * low byte first through putWord; the array starts zeroed, so every byte not written stays 0.
 */
#include "ecusim/live_values.h"

namespace ecusim {

namespace {

// Little-endian store: the low byte goes to index byteNumber - 1 and the high byte to byteNumber,
// so rpmPeriod 4688 (0x1250) at 6 gives b[5] = 0x50 and b[6] = 0x12.
void putWord(std::array<std::uint8_t, 47>& body, int byteNumber, std::uint16_t w) {
  body[byteNumber - 1] = w & 0xFF;
  body[byteNumber] = w >> 8;
}

}  // namespace

std::array<std::uint8_t, 47> encodeLiveBody(const LiveValues& v) {
  std::array<std::uint8_t, 47> b{};
  b[0] = v.modeFlags;
  putWord(b, 2, v.petrolTime1);
  putWord(b, 4, v.petrolTime5);
  putWord(b, 6, v.rpmPeriod);
  b[7] = v.mapLow;
  b[8] = v.mapHigh;
  putWord(b, 10, v.faultFlags);
  b[11] = v.testFlags;
  b[13] = v.lambdaRaw;
  b[14] = v.waterTempRaw;
  putWord(b, 16, v.gasPressureRaw);
  b[19] = v.batteryLow;
  b[20] = v.batteryHigh;
  b[23] = 0x55;
  b[24] = 0x55;
  b[25] = v.gasTempRaw;
  b[26] = v.fuelLevelRaw;
  putWord(b, 28, v.petrolTimes[1]);
  putWord(b, 30, v.petrolTimes[2]);
  putWord(b, 32, v.petrolTimes[3]);
  putWord(b, 34, v.petrolTimes[5]);
  putWord(b, 36, v.petrolTimes[6]);
  putWord(b, 38, v.petrolTimes[7]);
  putWord(b, 40, v.gasTime1);
  putWord(b, 44, v.statusFlags);
  b[45] = v.correctionFlags;
  return b;
}

}  // namespace ecusim
