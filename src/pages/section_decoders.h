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

  void tipin();
  void tipout();
  void isit();
  void watertemp();
  void gecrpm();
  void overdelay();
  void mingas();
  void sevye();
  void sivicik();
  void injdelay();
  void dabilpals();
  void gazolu();
  void idlertn();
  void coldcor();
  // These compute the injector figures, which no box shows.
  void gazbat();
  void benzbat();
  void injhold();
  void injduty();
  void frekans();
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
