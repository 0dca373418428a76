/*
 * Shows each link status change in the port status box, with a colour chosen by the link
 * condition. The handler is connected in the constructor and kept in shown_, so the box follows
 * every change reported after construction.
 */
#include "pages/port_status_box.h"

namespace pages {

namespace {
// Searching shows light blue and Connected green; NotFound, Lost and any value outside the enum
// all fall through to light red.
int colourOf(ecu_link::LinkCondition condition) {
  switch (condition) {
    case ecu_link::LinkCondition::Searching:
      return form::palette::kLightBlue;
    case ecu_link::LinkCondition::Connected:
      return form::palette::kGreen;
    case ecu_link::LinkCondition::NotFound:
    case ecu_link::LinkCondition::Lost:
      break;
  }
  return form::palette::kLightRed;
}
}  // namespace

PortStatusBox::PortStatusBox(form::TextBox& box, ecu_link::LinkStatusReport& status)
    : box_(box),
      shown_(status.changed.connect([this](const ecu_link::LinkStatus& s) { show(s); })) {}

void PortStatusBox::show(const ecu_link::LinkStatus& status) {
  box_.setText(status.text);
  box_.setForePalette(colourOf(status.condition));
}

}  // namespace pages
