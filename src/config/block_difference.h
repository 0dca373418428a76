#pragma once

#include <string>
#include <vector>

#include "config/restore_points.h"
#include "config/settings_steps.h"

// What differs between two states of the ECU's blocks, field by field, with
// each field's value as the pages show it. Pure functions.
namespace difference {

// What a line of the report is about.
enum class Field {
  Setting,          // a +/- setting of the settings pages; `index` is its config::Setting
  InjectionDelay,   // vehicle page, ms
  DoublePulse,      // vehicle page, ms
  MinGasTime,       // data table word 16, ms
  GasToPetrolTime,  // data table word 13, ms
  CalibrationWord,  // a data table word the calibration screen shows decoded; `index` is the word
  TableWord,        // any other data table word; `index` is the word
  BlockEntry,       // any other configuration entry; `index` is the entry
};

struct Line {
  Field field = Field::BlockEntry;
  int index = 0;
  // The values as the page shows them; for the raw fields the same as raw.
  double shownA = 0, shownB = 0;
  // The bytes (configuration) or the word (data table) on each side.
  std::string rawA, rawB;
};

// The lines of every field that differs, settings first, then the other
// configuration entries, then the data table. The table's fault words and
// program version are the ECU's own and are not compared.
std::vector<Line> compare(const restore::Blocks& a, const restore::Blocks& b);

// Every field of one state that a page shows decoded (no raw entries or
// words), in the order of compare, each value in shownA and shownB.
std::vector<Line> fields(const restore::Blocks& b);

}  // namespace difference
