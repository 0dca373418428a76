/*
 * Lists the fields of two saved ECU states, each an 81-entry block and a data table, with raw and
 * shown values. lines walks each setting, then the two time fields, then each block entry no field
 * has covered, then each table word. compare keeps only the fields that differ. fields lists one
 * state's named fields by comparing it with itself.
 */
#include "config/block_difference.h"

#include <array>

#include "calibration/data_table.h"

#include "common/numeric.h"
#include "config/vehicle_codecs.h"

namespace difference {

namespace {

// The entries a setting's quantity is kept in.
int widthOf(config::Quantity q) {
  // Byte uses 1 entry and IdleSwitchRpm uses 4; every other quantity falls through to 2.
  switch (q) {
    case config::Quantity::Byte:
      return 1;
    case config::Quantity::IdleSwitchRpm:
      return 4;
    case config::Quantity::SwitchRpm:
    case config::Quantity::TipOutDeltaRpm:
    case config::Quantity::PeakTenths:
    case config::Quantity::HoldTenths:
      break;
  }
  return 2;
}

std::string rawEntries(const config::Block& b, int first, int width) {
  std::string text;
  // Entries holding 12 and 0.5 give "12 0.5".
  for (int e = first; e < first + width; ++e)
    text += (e > first ? " " : "") + numeric::plainStr(b[static_cast<std::size_t>(e)]);
  return text;
}

bool entriesDiffer(const config::Block& a, const config::Block& b, int first, int width) {
  for (int e = first; e < first + width; ++e)
    if (a[static_cast<std::size_t>(e)] != b[static_cast<std::size_t>(e)]) return true;
  return false;
}

bool ecuOwnWord(int w) {
  return (w >= data_table::FirstFaultWord && w <= data_table::LastFaultWord) ||
         w == data_table::ProgramVersion;
}

// The lines of both states; `every` keeps the fields that do not differ too.
std::vector<Line> lines(const restore::Blocks& a, const restore::Blocks& b, bool every) {
  std::vector<Line> out;
  // One flag per block entry; entries that belong to a named field are marked, so the last block
  // pass lists only unnamed entries.
  std::array<bool, 81> covered{};
  auto entryField = [&](Field field, int index, int first, int width, double shownA,
                        double shownB) {
    // Entries are marked even when the field is skipped as unchanged, so they never show up again
    // as single entries.
    for (int e = first; e < first + width; ++e) covered[static_cast<std::size_t>(e)] = true;
    if (!every && !entriesDiffer(a.block, b.block, first, width)) return;
    out.push_back({field, index, shownA, shownB, rawEntries(a.block, first, width),
                   rawEntries(b.block, first, width)});
  };
  for (int s = 0; s < config::kSettingCount; ++s) {
    const config::Setting setting = static_cast<config::Setting>(s);
    const config::SettingRow& row = config::settingRow(setting);
    entryField(Field::Setting, s, row.entry, widthOf(row.quantity),
               config::shownValue(a.block, setting), config::shownValue(b.block, setting));
  }
  auto timeField = [&](Field field, int low) {
    // A time field reads one word from entries low and low+1 and shows it in milliseconds.
    entryField(field, low, low, 2, config::timeMs(config::word(a.block, low)),
               config::timeMs(config::word(b.block, low)));
  };
  timeField(Field::InjectionDelay, config::InjectionDelay);
  timeField(Field::DoublePulse, config::DoublePulseTime);
  for (int e = 0; e < 81; ++e)
    if (!covered[static_cast<std::size_t>(e)])
      entryField(Field::BlockEntry, e, e, 1, a.block[static_cast<std::size_t>(e)],
                 b.block[static_cast<std::size_t>(e)]);

  for (int w = 0; w < static_cast<int>(a.table.size()); ++w) {
    const double wa = a.table[static_cast<std::size_t>(w)];
    const double wb = b.table[static_cast<std::size_t>(w)];
    // The fault words and the program version are left out of every listing.
    if (ecuOwnWord(w) || (!every && wa == wb)) continue;
    Line line{Field::TableWord, w, wa, wb, numeric::plainStr(wa), numeric::plainStr(wb)};
    // valueOf gives a value only for calibration words, and for those it also gives one for wb,
    // which is read on the same word.
    if (const auto shownA = data_table::valueOf(w, wa)) {
      line.field = Field::CalibrationWord;
      line.shownA = *shownA;
      line.shownB = *data_table::valueOf(w, wb);
    } else if (w == data_table::MinGasTime) {
      line.field = Field::MinGasTime;
      line.shownA = config::minGasTimeMs(wa);
      line.shownB = config::minGasTimeMs(wb);
    } else if (w == data_table::GasToPetrolTime) {
      // As the switch-over page shows it.
      line.field = Field::GasToPetrolTime;
      // A raw 3000 shows as 1.5.
      line.shownA = wa / 2000;
      line.shownB = wb / 2000;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

std::vector<Line> compare(const restore::Blocks& a, const restore::Blocks& b) {
  return lines(a, b, false);
}

std::vector<Line> fields(const restore::Blocks& b) {
  std::vector<Line> out;
  // Comparing a state with itself, with every set, gives all fields; raw block entries and plain
  // table words are then dropped.
  for (Line& line : lines(b, b, true))
    if (line.field != Field::BlockEntry && line.field != Field::TableWord)
      out.push_back(std::move(line));
  return out;
}

}  // namespace difference
