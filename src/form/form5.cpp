/*
 * Builds the hidden fault list window: a list filling the top with two buttons below it, their
 * captions given through cp1254.
 */
#include "form/form5.h"

#include "common/codepage.h"

namespace form {

Form5::Form5() : Form("Form5") {
  setGeometry({0, 0, 7200, 5400});
  setVisible(false);
  List1.setGeometry({120, 120, 6855, 4095});
  Command1.setGeometry({1200, 4440, 1575, 615});
  Command1.setText(lang::cp1254("SİL"));
  Command2.setGeometry({4320, 4440, 1575, 615});
  Command2.setText(lang::cp1254("KAPAT"));
}

}  // namespace form
