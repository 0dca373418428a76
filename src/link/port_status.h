#pragma once

#include <string>

#include "form/form1.h"

namespace ecu_link {

// The port status box Text1(0): what discovery and the watchdog say of the link.
inline void showPortStatus(form::Form1& f, const std::string& text, int paletteColour) {
  form::TextBox& box = f.Text1[0];
  box.setText(text);
  box.setForePalette(paletteColour);
}

}  // namespace ecu_link
