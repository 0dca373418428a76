#pragma once

#include <functional>
#include <vector>

#include "form/form1.h"

namespace pages {

// Binds the option buttons `indices` of `options` as one group: choosing one
// clears the others (in code as on the screen), then `chosen` runs with the
// chosen index.
void bindOptionGroup(form::ControlArray<form::OptionButton>& options, std::vector<int> indices,
                     std::function<void(int)> chosen = {});

// The chosen option of the group, or -1 when none is.
int chosenOption(const form::ControlArray<form::OptionButton>& options,
                 const std::vector<int>& indices);

}  // namespace pages
