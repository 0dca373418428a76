/*
 * Builds the three-byte ECU frames for gains and offsets. Words come from data_table's encoders
 * and pass through valueFrame, which limits the word and sends low byte, code, then high byte.
 * gainCode and offsetCode return bank 2's codes for 2 and bank 1's for any other number.
 */
#include "calibration/value_frame.h"

#include <algorithm>
#include <cmath>

#include "calibration/data_table.h"

namespace calibration {

namespace {

constexpr double kOffsetScale = 2000;

}  // namespace

ValueCode gainCode(int bank) {
  return bank == 2 ? ValueCode::Bank2Gain : ValueCode::Bank1Gain;
}

ValueCode offsetCode(int bank) {
  return bank == 2 ? ValueCode::Bank2Offset : ValueCode::Bank1Offset;
}

ValueFrame valueFrame(ValueCode code, double word) {
  // A word that is not a number must not become undefined bytes.
  const auto w =
      static_cast<std::uint16_t>(std::isfinite(word) ? std::clamp(word, 0.0, 65535.0) : 0);
  return {static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(code),
          static_cast<std::uint8_t>(w >> 8)};
}

ValueFrame gainFrame(ValueCode code, double gain) {
  return valueFrame(code, data_table::gainWord(gain));
}

ValueFrame offsetFrame(ValueCode code, double offsetMs) {
  return valueFrame(code, data_table::signedWord(offsetMs, kOffsetScale));
}

double limitOffset(double offsetMs) {
  return data_table::limitSigned(offsetMs, kOffsetScale);
}

}  // namespace calibration
