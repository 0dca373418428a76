#pragma once

#include <array>
#include <optional>

#include "calibration/calibration_values.h"

// The ECU's 42-word data table: which word holds which value, and how values
// become words and back. Pure functions.
namespace data_table {

using Table = std::array<double, 42>;

enum Word : int {
  RefGain = 0,
  RefOffset = 1,
  IdlePetrolTime = 2,
  GasGain = 3,
  GasOffset = 4,
  LambdaGainWord = 5,
  LambdaOffsetWord = 6,
  FirstFaultWord = 7,
  LastFaultWord = 10,
  IdlePetrolTime2 = 11,
  Cleared12 = 12,
  GasToPetrolTime = 13,
  ProgramVersion = 14,
  GasGain2 = 15,
  MinGasTime = 16,
  GasOffset2 = 17,
  Kmap = 18,
  Omap = 19,
  MapSlope = 20,
  MapIntercept = 21,
  FirstDetectionValue = 22,
  Cleared41 = 41,
};

// A gain in 1/16384 steps, and back to 3 decimals.
double gainWord(double gain);
double gainOf(double word);
// A signed value scaled by `scale`, negative values as two's complement;
// beyond the word's range it is limited, never wrapped to the other sign.
double signedWord(double value, double scale);
// The value a signed word of that scale can hold nearest to `value`.
double limitSigned(double value, double scale);
// A word above 32768 is negative (32768 itself stays positive).
double signedOf(double word, double scale);
// An idle petrol time: a negative time is stored as two's complement, but the
// word is read without a sign (up to 32.767 ms).
double idleTimeWord(double ms);
double idleTimeOf(double word);
double kmapWord(double kmap);
double kmapOf(double word);
double omapWord(double omap);
double omapOf(double word);

// Whether a model value is held by its word as it stands, without limiting.
bool kmapFits(double kmap);
bool omapFits(double omap);
bool slopeFits(double slope);
bool interceptFits(double mbar);

// Puts the kept detection results back into words 22 to 40.
void putDetectionValues(const CalibrationValues& values, Table& table);

// Builds the words the tool owns from the values; words 7 to 10, 13, 14 and
// 16 keep what `table` holds.
void encode(const CalibrationValues& values, Table& table);
// The value a word holds, as the calibration screen shows it; none for the
// words without a value of their own there (lambda, fault, detection words).
std::optional<double> valueOf(int word, double raw);
// The values held in a table, with the idle gas time derived from them.
CalibrationValues decode(const Table& table);

}  // namespace data_table
