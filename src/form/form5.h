#pragma once

#include "form/form.h"

namespace form {

// The fault list window: shown beside the main window without blocking it.
class Form5 : public Form {
 public:
  Form5();

  ListBox List1{this, "List1"};
  CommandButton Command1{this, "Command1"};
  CommandButton Command2{this, "Command2"};
};

}  // namespace form
