#pragma once

#include <string>

#include "support/live_stream.h"

// The settings pages on the simulated ECU: the configuration group is open
// and the blocks are read from the ECU at the first page entry.
class SettingsPage : public LiveStream {
 protected:
  SettingsPage() {
    tool.lang.InjectionTypeNames = {"SEQ", "GRP", "ALL"};
    tool.lang.StartText = "START";
    tool.lang.CalibrateText = "CALIBRATE";
    for (int n = 100; n <= 110; ++n) tool.lang.ToolMessages[n - 72] = "T" + std::to_string(n);
    // The ECU's cylinder outputs: 4, 6 and 8.
    for (int n = 347; n <= 349; ++n) tool.lang.ToolMessages[n - 72] = "T" + std::to_string(n);
    for (form::CommandButton* b :
         {&f.Command8, &f.Command13, &f.Command14, &f.Command15, &f.Command31, &f.Command24})
      b->setVisible(true);
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // Opens a page with its page button; the first one reads the ECU.
  void open(form::CommandButton& pageButton) { click(pageButton); }
  // What the user's click does to an option button and a check box: the
  // value changes, which raises the click.
  void choose(form::OptionButton& option) {
    loop.run([&] { option.setChecked(true); });
  }
  void toggle(form::CheckBox& box) {
    loop.run([&] { box.setChecked(!box.checked()); });
  }
  // What the user does with a combo box: pick an item.
  void pick(form::ComboBox& box, int index) {
    loop.run([&] { box.setListIndex(index); });
  }

  form::Form1& f = tool.forms.form1;
  ConfigState& config = tool.configState;
  SettingsState& settings = tool.settings;
};
