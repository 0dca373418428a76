/*
 * Re-encodes the calibration values into the table, then restores each original word whose decoded
 * form still equals its value, so unchanged words keep their exact bits. The snapshot taken before
 * encode is the reference. Each Kept entry pairs a word index with that test.
 */
#include "calibration/table_rebuild.h"

#include "common/numeric.h"

namespace data_table {

namespace {

// A time word read back as the settings read it (2 decimals) or as a loaded
// file is read (3 decimals).
bool timeStandsFor(double word, double ms, bool withSign) {
  // Offsets decode as signed over a scale of 2000. Exact equality works because the value was
  // produced by one of these two roundings.
  const double exact = withSign ? signedOf(word, 2000) : word / 2000;
  return ms == numeric::round(exact, 2) || ms == numeric::round(exact, 3);
}

}  // namespace

void rebuild(const CalibrationValues& v, Table& table) {
  // The copy must be taken before encode overwrites the words, or every test would compare against
  // the re-encoded word.
  const Table before = table;
  encode(v, table);
  struct Kept {
    int word;
    bool standsFor;
  };
  auto signedTime = [&](int word, double ms) { return timeStandsFor(before[word], ms, true); };
  // Idle times are accepted under either the unsigned or the signed reading of the old word.
  auto idleTime = [&](int word, double ms) {
    return timeStandsFor(before[word], ms, false) || timeStandsFor(before[word], ms, true);
  };
  const Kept kept[] = {
      {RefGain, v.RefGain == gainOf(before[RefGain])},
      {RefOffset, signedTime(RefOffset, v.RefOffset)},
      {IdlePetrolTime, idleTime(IdlePetrolTime, v.IdlePetrolTime)},
      {GasGain, v.GasGain == gainOf(before[GasGain])},
      {GasOffset, signedTime(GasOffset, v.GasOffset)},
      {IdlePetrolTime2, idleTime(IdlePetrolTime2, v.IdlePetrolTime2)},
      {GasGain2, v.GasGain2 == gainOf(before[GasGain2])},
      {GasOffset2, signedTime(GasOffset2, v.GasOffset2)},
      {Kmap, v.Kmap == kmapOf(before[Kmap])},
      {Omap, v.Omap == omapOf(before[Omap])},
      {MapIntercept, v.MapIntercept == signedOf(before[MapIntercept], 1)},
  };
  // Only words whose value still matches are put back; all others keep encode's result.
  for (const Kept& k : kept)
    if (k.standsFor) table[k.word] = before[k.word];
}

}  // namespace data_table
