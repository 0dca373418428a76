#include "pages/unwritten_changes.h"

#include <algorithm>

#include "config/block_difference.h"
#include "lang/messages.h"
#include "pages/controller_values_page.h"

namespace pages {

UnwrittenChanges::UnwrittenChanges(UnwrittenChangesDeps deps) : d_(deps) {}

bool UnwrittenChanges::pending() const {
  const auto& ecu = d_.transfers.ecuLastKnown();
  if (!ecu) return false;
  const auto& table = d_.shared.DataTable;
  const auto& block = d_.config.ConfigBlock;
  // Most calls find both copies equal: no report is built for them.
  if (std::equal(table.begin(), table.end(), ecu->table.begin()) &&
      std::equal(block.begin(), block.end(), ecu->block.begin()))
    return false;
  return !difference::compare(*ecu, {table, block}).empty();
}

void UnwrittenChanges::refresh() {
  form::Label& marker = d_.form.LabelNotWritten;
  // Called on every change of the main window: the report is built again
  // only when one of the three block sets changed.
  const auto& ecu = d_.transfers.ecuLastKnown();
  if (seen_ && ecu == seen_->ecu && d_.shared.DataTable == seen_->table &&
      d_.config.ConfigBlock == seen_->block)
    return;
  seen_ = Seen{ecu, d_.shared.DataTable, d_.config.ConfigBlock};
  const bool show = pending();
  if (show) marker.setText(d_.lang.message(msg::kChangedNotWritten));
  marker.setVisible(show);
}

void UnwrittenChanges::discard() {
  if (const auto& ecu = d_.transfers.ecuLastKnown()) {
    d_.shared.DataTable = ecu->table;
    d_.config.ConfigBlock = ecu->block;
    showTable(d_.shared.DataTable, d_.values, d_.form);
  }
  d_.settings.ConfigLoaded = 0;
  refresh();
}

}  // namespace pages
