#pragma once

#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/settings_steps.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "platform/core/event_loop.h"

namespace pages {

// What the decoders reach.
struct DecoderDeps {
  form::Form1& form;
  platform::EventLoop& loop;
  ConfigState& config;
  const SharedState& shared;
  const LanguageState& lang;
};

// Shows the configuration block on the settings pages, one frame per
// decoder; each decoder reads the block (and the unpacked flags) and lets
// pending events run when done. The settings pages call them after an edit.
class SectionDecoders {
 public:
  explicit SectionDecoders(DecoderDeps deps) : d_(deps) {}

  // Unpacks the option bytes 19, 20 and 51 into the flags and sets the
  // boxes that mirror flags 13, OptionFlags2 0 and 4.
  void tkonvert();
  // Packs the flags back into bytes 19, 20 and 51.
  void konvert();

  // Tip-in correction: its check box and the four boxes Text8.
  void tipin();
  // Tip-out correction: its check box and the four boxes Text9.
  void tipout();
  // Injector preheating: peak time and hold voltage (Text23).
  void isit();
  // Regulator temperature of the switch-over (Text2(4)).
  void watertemp();
  // Switch-over engine speed (Text2(5)).
  void gecrpm();
  // Petrol+gas cycles and switch delay (Text2(6), Text2(7)).
  void overdelay();
  // Gas-to-petrol switch: rail pressure, dead time, petrol time (Text3).
  void mingas();
  // The four fuel level thresholds (Text4).
  void sevye();
  // The switch-over condition's text (Text2(0)).
  void sivicik();
  // Injection delay: scroll bar HScroll4 and Text7(0).
  void injdelay();
  // Double pulse: scroll bar HScroll5, Text7(1) and its check box.
  void dabilpals();
  // Gas dead time and the minimum gas time (Text7(2)).
  void gazolu();
  // Idle regulator: its check box and boxes.
  void idlertn();
  // Cold correction: its check box and boxes.
  void coldcor();
  // These compute the injector figures, which no box shows.
  // Gas time's battery compensation.
  void gazbat();
  // Petrol time's battery compensation.
  void benzbat();
  // Peak current time.
  void injhold();
  // Hold duty.
  void injduty();
  // Drive frequency (a code of 0 is taken as 1).
  void frekans();
  // Flow constant.
  void akis();

 private:
  void setScroll(form::HScrollBar& bar, unsigned value);
  // What the box of a +/- setting shows.
  std::string shown(config::Setting s) const;
  // The 16-bit field at `low` divided by `divisor`.
  double scaled(int low, double divisor) const;
  void done();

  DecoderDeps d_;
};

}  // namespace pages
