#pragma once

#include <vector>

#include "config/config_state.h"
#include "config/lambda_state.h"
#include "form/form1.h"
#include "form/prompt.h"
#include "lang/language_state.h"
#include "link/live_frame.h"
#include "live/live_state.h"
#include "pages/stale_values.h"
#include "platform/core/event_loop.h"

namespace pages {

struct LiveDisplayDeps {
  platform::EventLoop& loop;
  form::Forms& forms;
  form::Prompt& prompt;
  LiveState& state;
  const LiveFrame& frame;
  const ConfigState& config;
  LambdaState& lambda;
  const LanguageState& lang;
};

// The first half of the live cycle: turns a good frame into values, shows
// them on every page that has live boxes, keeps what a recording writes and
// sets the graph rows.
class LiveDisplay {
 public:
  explicit LiveDisplay(LiveDisplayDeps deps) : d_(deps) {}

  void show();
  // While the link is lost every value box and lamp is greyed, so that no
  // old figure reads as current; the next good frame brings the colours back.
  void dim();
  void undim();

 private:
  void flags();
  void bankButtons();
  void lamps();
  void rpm();
  void injectorTimes();
  void temperatures();
  void pressures();
  void fuelLevel();
  void fuelButton();
  void nozzleCorrection();
  // One step of the shared yellow blink of a faulty sensor box.
  void blink(form::TextBox& box);
  // Sets the graph row of the value shown in box `box`.
  void plot(int box, double value);
  void record(int index, FieldItem value) { d_.state.RecordValues[index] = std::move(value); }

  LiveDisplayDeps d_;
  StaleValues stale_;
  // Unrounded petrol and gas times of this frame, for the nozzle correction.
  double petrolMs_ = 0, gasMs_ = 0;
  double p1_ = 0;
};

// Rows of the graphs: the plot runs from row 303 at the bottom upwards.

}  // namespace pages
