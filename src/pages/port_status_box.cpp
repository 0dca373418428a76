#include "pages/port_status_box.h"

namespace pages {

namespace {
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

PortStatusBox::PortStatusBox(form::Form1& form, ecu_link::LinkStatusReport& status)
    : form_(form),
      shown_(status.changed.connect([this](const ecu_link::LinkStatus& s) { show(s); })) {}

void PortStatusBox::show(const ecu_link::LinkStatus& status) {
  form::TextBox& box = form_.Text1[0];
  box.setText(status.text);
  box.setForePalette(colourOf(status.condition));
}

}  // namespace pages
