#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "common/app_state.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/auto_repeat.h"
#include "config/config_state.h"
#include "config/settings_state.h"
#include "config/step_direction.h"
#include "form/form1.h"
#include "link/link.h"
#include "pages/section_decoders.h"
#include "pages/settings_entry.h"
#include "platform/core/event_loop.h"

namespace pages {

struct SettingsPagesDeps {
  platform::EventLoop& loop;
  form::Forms& forms;
  SharedState& shared;
  SettingsState& settings;
  ConfigState& config;
  ecu_link::Link& link;
  SectionDecoders& decoders;
  SettingsEntry& entry;
};

// The switch-over, fuel level and driving-comfort pages: their +/- pairs,
// the auto-repeat of the driving-comfort pairs on Timer15 (its only owner)
// and the check boxes of the corrections.
class SettingsPages {
 public:
  explicit SettingsPages(SettingsPagesDeps deps);

  // Opens the switch-over page (its page button and the wizard).
  void gecoz();

 private:
  using Decoder = void (SectionDecoders::*)();
  // One option of a pair's group and what a press does to its value.
  struct Row {
    int option;
    std::function<void(config::Direction)> step;
  };
  // A +/- pair: its option group, the rows and what redisplays the frame.
  struct Pair {
    form::ControlArray<form::OptionButton>* options;
    std::vector<Row> rows;
    std::function<void()> redisplay;
  };
  enum PairIndex { SwitchToGas, SwitchToPetrol, FuelLevel, FirstRepeating };

  void buildPairs();
  Row settingRow(int option, config::Setting s);
  void open(std::initializer_list<form::Frame*> frames, std::initializer_list<Decoder> decoders);
  void openFuelLevel();
  void stepPair(const Pair& pair, config::Direction d);
  // Auto-repeat of the driving-comfort pairs (targets 1 to 5).
  void press(int target, int button);
  void repeatTick();
  void release();
  void bindCheckBoxes();
  // Packs the flags after a check box or option changed one.
  void flagChanged(int flag, bool on);

  SettingsPagesDeps d_;
  std::vector<Pair> pairs_;
  config::AutoRepeat repeat_;
  OpeningGuard opening_;
};

}  // namespace pages
