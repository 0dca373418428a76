#pragma once

#include "config/config_state.h"
#include "config/lambda_state.h"
#include "form/form1.h"
#include "form/prompt.h"
#include "lang/language_state.h"
#include "live/live_state.h"
#include "live/live_view.h"
#include "pages/stale_values.h"
#include "platform/core/event_loop.h"

namespace pages {

// The controls of the main window that show live values: the data page's
// boxes and lamps, and the boxes of the pages that share the stream.
struct LiveBoxes {
  form::ControlArray<form::TextBox>& Text6;         // data page values and lamps
  form::ControlArray<form::TextBox>& Text1;         // injection times; 9: fuel level
  form::ControlArray<form::TextBox>& Text5;         // the RPM beside the times
  form::ControlArray<form::Label>& Label15;         // 1: no speed signal
  form::CommandButton& Command71;                   // the fault window's button
  form::CommandButton& Command54;                   // the fuel switch
  form::ControlArray<form::TextBox>& Text12;        // 3: the OEM sensor in mV
  form::ControlArray<form::OptionButton>& Option8;  // 2: the OEM MAP option
  form::Frame& Frame9;                              // the fuel level page

  static LiveBoxes of(form::Form1& f);
};

struct LiveDisplayDeps {
  platform::EventLoop& loop;
  LiveBoxes boxes;
  form::Form2& promptWindow;
  form::Prompt& prompt;
  LiveState& state;
  const ConfigState& config;
  LambdaState& lambda;
  const LanguageState& lang;
};

// Shows each live reading on every page that has live boxes.
class LiveDisplay : public live::LiveView {
 public:
  explicit LiveDisplay(LiveDisplayDeps deps) : d_(deps) {}

  void showReading(const live::LiveReading& r) override;
  // While the link is lost every value box and lamp is greyed, so that no
  // old figure reads as current; the next good frame brings the colours back.
  void dim();
  void undim();

 private:
  void flags(const live::LiveReading& r);
  void lamps(const live::LiveReading& r);
  void rpm(const live::LiveReading& r);
  void injectorTimes(const live::LiveReading& r);
  void temperatures(const live::LiveReading& r);
  void pressures(const live::LiveReading& r);
  void fuelLevel(const live::LiveReading& r);
  void fuelButton(const live::LiveReading& r);
  void nozzleCorrection(const live::LiveReading& r);
  // One step of the shared yellow blink of a faulty sensor box.
  void blink(form::TextBox& box);

  LiveDisplayDeps d_;
  StaleValues stale_;
};

}  // namespace pages
