#include "pages/option_group.h"

namespace pages {

void bindOptionGroup(form::ControlArray<form::OptionButton>& options, std::vector<int> indices,
                     std::function<void(int)> chosen) {
  for (int i : indices) {
    options[i].onClick = [&options, indices, chosen, i] {
      // Clearing an option raises no click, so this does not recurse.
      for (int other : indices)
        if (other != i) options[other].setChecked(false);
      if (chosen) chosen(i);
    };
  }
}

int chosenOption(const form::ControlArray<form::OptionButton>& options,
                 const std::vector<int>& indices) {
  for (int i : indices)
    if (options[i].checked()) return i;
  return -1;
}

}  // namespace pages
