/*
 * Wires the switch-over, fuel level and driving-comfort pages. The constructor builds pairs_,
 * hooks the page buttons through the OpeningGuard, and attaches the single-step and held +/-
 * buttons, the option groups, the check boxes and the prompt's exit. A press finds the option
 * chosen in the pair's group, marks the settings changed, steps that row's value in ConfigBlock or
 * DataTable, and runs the pair's redisplay. Opening a page loads the blocks, unpacks the flags,
 * runs the page's decoders and then shows its frames. The order of pairs_ is tied to PairIndex and
 * the held-button targets.
 */
#include "pages/settings_pages.h"

#include <string>

#include "calibration/data_table.h"
#include "common/task_codes.h"
#include "config/settings_steps.h"
#include "link/frames.h"
#include "pages/option_group.h"

namespace pages {

using config::Direction;
using config::Setting;

namespace {

// Unchecking a correction clears its boxes to a single blank, unlike the six or seven blanks the
// decoders write.
const std::string kBlank = " ";

// Button 0 of each pair is plus and button 1 is minus.
Direction directionOf(int button) {
  return button == 0 ? Direction::Plus : Direction::Minus;
}

}  // namespace

SettingsPages::SettingsPages(SettingsPagesDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  buildPairs();
  f.Command13.onClick = [this] {
    opening_.run([this] {
      d_.entry.hideWizardButtons();
      gecoz();
    });
  };
  f.Command14.onClick = [this] { opening_.run([this] { openFuelLevel(); }); };
  f.Command8.onClick = [this] {
    opening_.run([this] {
      form::Form1& f = d_.forms.form1;
      d_.entry.hideWizardButtons();
      // The driving-comfort page shows Frame8 1, 3, 4 and 5. Its decoders fill tip-in, tip-out,
      // idle, cold correction and preheating.
      f.Frame8[2].setVisible(false);
      open({&f.Frame8[1], &f.Frame8[3], &f.Frame8[4], &f.Frame8[5]},
           {&SectionDecoders::tipin, &SectionDecoders::tipout, &SectionDecoders::idlertn,
            &SectionDecoders::coldcor, &SectionDecoders::isit});
    });
  };

  // One step per click on the switch-over and fuel level pages.
  const std::pair<form::ControlArray<form::CommandButton>*, PairIndex> clicked[] = {
      {&f.Command36, SwitchToGas}, {&f.Command39, SwitchToPetrol}, {&f.Command42, FuelLevel}};
  for (const auto& [buttons, pair] : clicked)
    for (int b = 0; b <= 1; ++b)
      (*buttons)[b].onClick = [this, pair = pair, b] { stepPair(pairs_[pair], directionOf(b)); };

  // The driving-comfort pairs repeat while held; their targets count from 1.
  form::ControlArray<form::CommandButton>* held[] = {&f.Command28, &f.Command32, &f.Command34,
                                                     &f.Command21, &f.Command22};
  // Target t drives pairs_[FirstRepeating + t - 1]: t = 1 is Command28 with the tip-in pair
  // Option5, and t = 5 is Command22 with the idle pair Option7.
  for (int t = 1; t <= 5; ++t) {
    for (int b = 0; b <= 1; ++b) {
      (*held[t - 1])[b].onMouseDown = [this, t, b] { press(t, b); };
      (*held[t - 1])[b].onMouseUp = [this] { release(); };
    }
  }
  f.Timer15.onTick = [this] { repeatTick(); };

  // Each group is bound with the option numbers of its rows, the same list stepPair rebuilds on
  // every press.
  for (const Pair& pair : pairs_) {
    std::vector<int> options;
    for (const Row& row : pair.rows) options.push_back(row.option);
    bindOptionGroup(*pair.options, options);
  }
  bindCheckBoxes();

  // The fuel level page waits on the prompt until the sensor is ready; its
  // "ÇIKIŞ" leaves the page, so a sensor that never gets ready cannot keep
  // the window locked.
  form::CommandButton& promptExit = d_.forms.form2.Command2;
  // The earlier handler of the button is kept and chained. It runs only while the fuel level page
  // (Frame9) is hidden.
  promptExit.onClick = [this, previous = promptExit.onClick] {
    if (d_.forms.form1.Frame9.visible())
      d_.entry.leave();
    else if (previous)
      previous();
  };
}

SettingsPages::Row SettingsPages::settingRow(int option, Setting s) {
  // The setting is captured by value, and each step changes ConfigBlock in place.
  return {option, [this, s](Direction d) { config::step(d_.config.ConfigBlock, s, d); }};
}

void SettingsPages::buildPairs() {
  form::Form1& f = d_.forms.form1;
  using SD = SectionDecoders;
  // Consecutive options map to consecutive settings: rows(5, RegulatorTemp, 4) gives options 5 to
  // 8 for RegulatorTemp and the three settings after it.
  auto rows = [this](int firstOption, Setting first, int count) {
    std::vector<Row> r;
    for (int i = 0; i < count; ++i)
      r.push_back(settingRow(firstOption + i, static_cast<Setting>(static_cast<int>(first) + i)));
    return r;
  };

  std::vector<Row> toGas = rows(5, Setting::RegulatorTemp, 4);
  // Option 9 ignores the direction and toggles flag 14: 1 becomes 0, any other value becomes 1. It
  // packs the flag at once.
  toGas.push_back({9, [this](Direction) {
                     std::uint8_t& condition = d_.config.OptionFlags[14];
                     condition = condition == 1 ? 0 : 1;
                     d_.decoders.konvert();
                   }});
  std::vector<Row> toPetrol = rows(0, Setting::MinRailPressure, 2);
  // Option 2 steps the gas-to-petrol time in the shared DataTable rather than in the configuration
  // block.
  toPetrol.push_back({2, [this](Direction d) {
                        double& w = d_.shared.DataTable[data_table::GasToPetrolTime];
                        w = config::steppedGasToPetrolTime(w, d);
                      }});

  auto decoder = [this](Decoder show) { return [this, show] { (d_.decoders.*show)(); }; };
  // The first three entries must follow PairIndex, and the five after them must follow the held
  // targets 1 to 5.
  pairs_ = {
      {&f.Option1, std::move(toGas),
       [this] {
         d_.decoders.watertemp();
         d_.decoders.gecrpm();
         d_.decoders.overdelay();
         d_.decoders.sivicik();
       }},
      {&f.Option2, std::move(toPetrol), decoder(&SD::mingas)},
      {&f.Option3, rows(0, Setting::FuelLevel1, 4), decoder(&SD::sevye)},
      {&f.Option5, rows(0, Setting::TipInDeltaTime, 4), decoder(&SD::tipin)},
      {&f.Option10, rows(0, Setting::TipOutDeltaRpm, 4), decoder(&SD::tipout)},
      {&f.Option4, rows(0, Setting::PeakTime, 2), decoder(&SD::isit)},
      {&f.Option6, rows(0, Setting::ColdCorrTemp1, 2), decoder(&SD::coldcor)},
      {&f.Option7,
       {settingRow(0, Setting::IdleSwitchRpm), settingRow(2, Setting::IdleReturnDelay)},
       decoder(&SD::idlertn)},
  };
}

void SettingsPages::gecoz() {
  form::Form1& f = d_.forms.form1;
  open({&f.Frame7, &f.Frame8[0]},
       {&SectionDecoders::watertemp, &SectionDecoders::gecrpm, &SectionDecoders::overdelay,
        &SectionDecoders::sivicik, &SectionDecoders::mingas});
}

void SettingsPages::open(std::initializer_list<form::Frame*> frames,
                         std::initializer_list<Decoder> decoders) {
  // When the read fails or is refused, no decoder runs and no frame shows. tkonvert goes first
  // because the decoders read the flags.
  if (!d_.entry.loadBlocks()) return;
  d_.decoders.tkonvert();
  for (Decoder decoder : decoders) (d_.decoders.*decoder)();
  d_.entry.showPage(frames);
}

void SettingsPages::openFuelLevel() {
  form::Form1& f = d_.forms.form1;
  d_.entry.hideWizardButtons();
  if (!d_.entry.loadBlocks()) return;
  d_.decoders.tkonvert();
  d_.decoders.sevye();
  d_.entry.showPage({&f.Frame9});
  // The live cycle fills the sensor box from the stream.
  d_.shared.TaskCode = task::kNone;
  // A live stream is started here; leaving while Frame9 shows sets kStopStream.
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
}

void SettingsPages::stepPair(const Pair& pair, Direction d) {
  std::vector<int> options;
  for (const Row& row : pair.rows) options.push_back(row.option);
  const int chosen = chosenOption(*pair.options, options);
  // A negative result returns before the settings are marked changed, so a press with no option
  // chosen changes nothing.
  if (chosen < 0) return;
  d_.settings.SettingsChanged = 1;
  // Every row whose option matches is stepped, so duplicate option numbers in a pair would step
  // several values.
  for (const Row& row : pair.rows)
    if (row.option == chosen) row.step(d);
  pair.redisplay();
}

void SettingsPages::press(int target, int button) {
  // The target and button are kept in SettingsState so that each repeatTick steps the same pair.
  // The first step happens at once, before the timer starts.
  d_.settings.RepeatButton = static_cast<std::uint8_t>(button);
  d_.settings.RepeatTarget = static_cast<std::uint8_t>(target);
  stepPair(pairs_[FirstRepeating + target - 1], directionOf(button));
  repeat_ = config::pressed(repeat_);
  d_.forms.form1.Timer15.setInterval(repeat_.intervalMs);
  d_.forms.form1.Timer15.setEnabled(true);
}

void SettingsPages::repeatTick() {
  repeat_ = config::ticked(repeat_);
  d_.forms.form1.Timer15.setInterval(repeat_.intervalMs);
  stepPair(pairs_[FirstRepeating + d_.settings.RepeatTarget - 1],
           directionOf(d_.settings.RepeatButton));
}

void SettingsPages::release() {
  // The timer is stopped before its interval is reset, so no tick with the old state follows the
  // release.
  repeat_ = config::released(repeat_);
  d_.forms.form1.Timer15.setEnabled(false);
  d_.forms.form1.Timer15.setInterval(repeat_.intervalMs);
}

void SettingsPages::flagChanged(int flag, bool on) {
  d_.settings.SettingsChanged = 1;
  // The flag is packed at once, so the block always matches the check boxes.
  d_.config.OptionFlags[flag] = on ? 1 : 0;
  d_.decoders.konvert();
}

void SettingsPages::bindCheckBoxes() {
  form::Form1& f = d_.forms.form1;
  f.Check4.onClick = [this] { flagChanged(13, d_.forms.form1.Check4.checked()); };

  // An "Enable" box shows its correction's values, or blanks while off.
  struct Correction {
    form::CheckBox& box;
    int flag;
    Decoder show;
    std::vector<form::TextBox*> boxes;
  };
  const Correction corrections[] = {
      {f.Check5, 6, &SectionDecoders::tipin, {&f.Text8[0], &f.Text8[1], &f.Text8[2], &f.Text8[3]}},
      {f.Check6, 7, &SectionDecoders::tipout, {&f.Text9[0], &f.Text9[1], &f.Text9[2], &f.Text9[3]}},
      {f.Check1, 2, &SectionDecoders::coldcor, {&f.Text13[0], &f.Text13[1]}},
  };
  for (const Correction& c : corrections) {
    // The Correction is captured by copy, and its box reference still points at the form's check
    // box.
    c.box.onClick = [this, c] {
      const bool on = c.box.checked();
      flagChanged(c.flag, on);
      if (on) {
        (d_.decoders.*c.show)();
      } else {
        for (form::TextBox* t : c.boxes) t->setText(kBlank);
      }
    };
  }

  f.Check3.onClick = [this] {
    form::Form1& f = d_.forms.form1;
    if (f.Check3.checked()) {
      flagChanged(8, true);
      d_.decoders.idlertn();
      return;
    }
    // While set, Check7's handler returns early, so unchecking Check7 here leaves flag 12 as it
    // was. idlertn still shows Check7 unchecked, because flag 8 is now off.
    d_.settings.SuppressComboEvents = 1;
    flagChanged(8, false);
    f.Text14[0].setText(kBlank);
    f.Text14[2].setText(kBlank);
    f.Check7.setChecked(false);
    d_.settings.SuppressComboEvents = 0;
  };
  f.Check7.onClick = [this] {
    form::Form1& f = d_.forms.form1;
    if (d_.settings.SuppressComboEvents == 1) return;
    // The second idle option only works with the idle switch enabled.
    if (!f.Check3.checked()) {
      f.Check7.setChecked(false);
      return;
    }
    flagChanged(12, f.Check7.checked());
  };
}

}  // namespace pages
