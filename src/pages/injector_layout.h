#pragma once

#include "config/config_state.h"
#include "form/form1.h"

namespace pages {

// Shows the controls of the cylinders and banks that ConfigBlock entry 79
// says the ECU drives (injection times, element test, bank buttons, the
// V-engine box); an unknown mask leaves them as they are.
void injectorLayout(const ConfigState& cfg, form::Form1& f);

}  // namespace pages
