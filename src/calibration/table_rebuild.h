#pragma once

#include "calibration/calibration_values.h"
#include "calibration/data_table.h"

namespace data_table {

// Builds the words the tool owns from the values, as encode() does, but keeps
// each word whose value still stands for it: a value decoded from a word and
// not changed since gives back that word, not its rounded re-encoding
// (a gain word of 18000 decodes to 1.099 and would come back as 18006).
void rebuild(const CalibrationValues& values, Table& table);

}  // namespace data_table
