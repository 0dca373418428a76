#pragma once

#include "common/event.h"
#include "form/form1.h"
#include "link/link_status.h"

namespace pages {

// The port status box Text1(0): shows each change of the link's state, in
// the colour of that state.
class PortStatusBox {
 public:
  PortStatusBox(form::Form1& form, ecu_link::LinkStatusReport& status);

 private:
  void show(const ecu_link::LinkStatus& status);

  form::Form1& form_;
  Connection shown_;
};

}  // namespace pages
