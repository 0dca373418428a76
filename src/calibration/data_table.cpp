/*
 * Converts the calibration values to and from 16-bit table words. Each value has its own scale:
 * gains 16384 per unit, offsets and idle times 2000 per ms, Kmap 1.526e-6 ms per count, Omap 1000
 * per ms about 32768. encode clamps every word to 0 to 65535; decode reads the named words through
 * valueOf. The *Fits checks tell whether a typed value has a word of its own before it is encoded.
 */
#include "calibration/data_table.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"

namespace data_table {

namespace {

// Words stay within 16 bits whatever a value held.
double toWord(double r) {
  return std::clamp(r, 0.0, 65535.0);
}

// 32768 reads back as positive, so -32768 has no word of its own.
constexpr double kLowestSigned = -32767;
constexpr double kHighestSigned = 32768;

double twosComplement(double r) {
  r = std::clamp(r, kLowestSigned, kHighestSigned);
  // -1 becomes 65535; values are first clamped to -32767 to 32768.
  return r < 0 ? r + 65536 : r;
}

bool fitsUnsigned(double r) {
  return std::isfinite(r) && r >= 0 && r <= 65535;
}

bool fitsSigned(double r) {
  return std::isfinite(r) && r >= kLowestSigned && r <= kHighestSigned;
}

double kmapScaled(double kmap) {
  return numeric::round(kmap / 1.526e-6);
}

double omapScaled(double omap) {
  return numeric::round(omap * 1000 + 32768);
}

}  // namespace

double gainWord(double gain) {
  // A gain of 1.0 gives 16384; the word caps gains just under 4.
  return toWord(numeric::round(gain * 16384));
}
double gainOf(double word) {
  return numeric::round(word / 16384, 3);
}

double signedWord(double value, double scale) {
  return twosComplement(numeric::round(value * scale));
}
double limitSigned(double value, double scale) {
  // For scale 2000 this is -16.3835 to 16.384 ms, the range signedWord can encode.
  return std::clamp(value, kLowestSigned / scale, kHighestSigned / scale);
}
double signedOf(double word, double scale) {
  // 64536 reads back as -1000, which is -0.5 ms at scale 2000; 32768 stays positive.
  return (word > 32768 ? word - 65536 : word) / scale;
}

double idleTimeWord(double ms) {
  // Read back without a sign, so positive times use the whole word.
  const double r = numeric::round(ms * 2000);
  // 30 ms gives 60000, beyond the signed range, which is why positive times are not passed through
  // twosComplement.
  return r < 0 ? twosComplement(r) : toWord(r);
}
double idleTimeOf(double word) {
  return numeric::round(word / 2000, 2);
}

double kmapWord(double kmap) {
  return toWord(kmapScaled(kmap));
}
double kmapOf(double word) {
  return word * 1.526e-6;
}

double omapWord(double omap) {
  return toWord(omapScaled(omap));
}
double omapOf(double word) {
  // The word 32768 is 0 ms; 33768 is 1 ms.
  return (word - 32768) / 1000;
}

bool kmapFits(double kmap) {
  return fitsUnsigned(kmapScaled(kmap));
}
bool omapFits(double omap) {
  return fitsUnsigned(omapScaled(omap));
}
bool slopeFits(double slope) {
  return fitsUnsigned(numeric::round(slope));
}
bool interceptFits(double mbar) {
  return fitsSigned(numeric::round(mbar));
}

void encode(const CalibrationValues& v, Table& t) {
  t[RefGain] = gainWord(v.RefGain);
  t[RefOffset] = signedWord(v.RefOffset, 2000);
  t[IdlePetrolTime] = idleTimeWord(v.IdlePetrolTime);
  t[GasGain] = gainWord(v.GasGain);
  t[GasOffset] = signedWord(v.GasOffset, 2000);
  t[LambdaGainWord] = toWord(v.LambdaGainWord);
  t[LambdaOffsetWord] = toWord(v.LambdaOffsetWord);
  t[IdlePetrolTime2] = idleTimeWord(v.IdlePetrolTime2);
  // Cleared12 and Cleared41 are written as 0 on every encode.
  t[Cleared12] = 0;
  t[GasGain2] = gainWord(v.GasGain2);
  t[GasOffset2] = signedWord(v.GasOffset2, 2000);
  t[Kmap] = kmapWord(v.Kmap);
  t[Omap] = omapWord(v.Omap);
  t[MapSlope] = toWord(numeric::round(v.MapSlope));
  t[MapIntercept] = signedWord(v.MapIntercept, 1);
  for (int i = 0; i < 19; ++i) t[FirstDetectionValue + i] = toWord(v.DetectionValues[i]);
  t[Cleared41] = 0;
}

void putDetectionValues(const CalibrationValues& v, Table& t) {
  // Unlike encode, this writes the detection values unclamped and touches no other word.
  for (int i = 0; i < 19; ++i) t[FirstDetectionValue + i] = v.DetectionValues[i];
}

std::optional<double> valueOf(int word, double raw) {
  switch (word) {
    case RefGain:
    case GasGain:
    case GasGain2:
      return gainOf(raw);
    case RefOffset:
    case GasOffset:
    case GasOffset2:
      return numeric::round(signedOf(raw, 2000), 2);
    case IdlePetrolTime:
    case IdlePetrolTime2:
      return idleTimeOf(raw);
    case Kmap:
      return kmapOf(raw);
    case Omap:
      return omapOf(raw);
    case MapSlope:
      return raw;
    case MapIntercept:
      return signedOf(raw, 1);
    default:
      return std::nullopt;
  }
}

CalibrationValues decode(const Table& t) {
  // Every word passed to value is one that valueOf handles, so the dereference always finds a
  // value.
  const auto value = [&t](Word w) { return *valueOf(w, t[w]); };
  CalibrationValues v;
  v.RefGain = value(RefGain);
  v.RefOffset = value(RefOffset);
  v.IdlePetrolTime = value(IdlePetrolTime);
  v.GasGain = value(GasGain);
  v.GasOffset = value(GasOffset);
  v.LambdaGainWord = t[LambdaGainWord];
  v.LambdaOffsetWord = t[LambdaOffsetWord];
  v.IdlePetrolTime2 = value(IdlePetrolTime2);
  v.GasGain2 = value(GasGain2);
  v.GasOffset2 = value(GasOffset2);
  v.Kmap = value(Kmap);
  v.Omap = value(Omap);
  v.MapSlope = value(MapSlope);
  v.MapIntercept = value(MapIntercept);
  for (int i = 0; i < 19; ++i) v.DetectionValues[i] = t[FirstDetectionValue + i];
  // Derived, not stored: idle 2.5 ms, RefOffset 0.5 and RefGain 1.2 give (2.5 - 0.5) x 1.2 = 2.4
  // ms.
  v.IdleGasTime = numeric::round((v.IdlePetrolTime - v.RefOffset) * v.RefGain, 3);
  return v;
}

}  // namespace data_table
