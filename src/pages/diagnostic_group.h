#pragma once

#include <array>

#include "form/form1.h"

namespace pages {

// The page buttons of the diagnostic group that its pages hide while open.
inline std::array<form::Control*, 5> diagnosticButtons(form::Form1& f) {
  return {&f.Command16, &f.Command55, &f.Command17, &f.Command65, &f.Command71};
}

// The ones a page shows again when it closes (the flow test's button only
// comes back with the data page's exit).
inline std::array<form::Control*, 4> diagnosticButtonsAfterLeaving(form::Form1& f) {
  return {&f.Command16, &f.Command17, &f.Command55, &f.Command71};
}

}  // namespace pages
