#pragma once

#include "common/event.h"
#include "form/control.h"
#include "link/link_status.h"

namespace pages {

// The port status box Text1(0): shows each change of the link's state, in
// the colour of that state.
class PortStatusBox {
 public:
  // `box` is the main window's Text1(0).
  PortStatusBox(form::TextBox& box, ecu_link::LinkStatusReport& status);

 private:
  void show(const ecu_link::LinkStatus& status);

  form::TextBox& box_;
  Connection shown_;
};

}  // namespace pages
