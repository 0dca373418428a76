/*
 * grey() saves each box's own colours before greying it, and restore() puts them back and empties
 * the record, so calls must alternate grey, restore.
 */
#include "pages/stale_values.h"

namespace pages {

void StaleValues::grey(const std::vector<form::Control*>& boxes, bool darkGround) {
  // A second grey() would save grey as a box's kept colour, so it does nothing until restore()
  // runs.
  if (!kept_.empty()) return;
  const form::Color grey = form::Color::palette(form::palette::kGrey);
  const form::Color black = form::Color::palette(form::palette::kBlack);
  for (form::Control* box : boxes) {
    kept_.push_back({box, box->foreColor(), box->backColor()});
    box->setForeColor(grey);
    if (darkGround && box->backColor() != black) box->setBackColor(black);
  }
}

void StaleValues::restore() {
  for (const Kept& k : kept_) {
    k.box->setForeColor(k.fore);
    k.box->setBackColor(k.back);
  }
  kept_.clear();
}

}  // namespace pages
