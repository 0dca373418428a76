/*
 * Drives the manual calibration page, where the gas gain and offset of one or two banks are set
 * with sliders and sent, and live means show how far gas running strays from the petrol reference.
 * open prepares the page, starts the calibration stream and enables Timer2, whose one-shot handler
 * sendAll limits, shows and sends both banks' values. Slider changes reach gainMoved and
 * offsetMoved, which ask the calibration routines for the new pair and send it; slidersBusy_ keeps
 * the page's own setValue calls from running them again, and a move made while sends are pending
 * is only flagged, to be replayed by allSent. frame is the step for each reading, and leaving
 * stops the timer and drops the flags.
 */
#include "pages/manual_calibration_page.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "calibration/data_table.h"
#include "calibration/limits.h"
#include "calibration/manual_moves.h"
#include "calibration/pivot.h"
#include "calibration/time_text.h"
#include "calibration/value_frame.h"
#include "common/numeric.h"
#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "live/auto_calibration.h"

namespace pages {

namespace {

using form::Color;
using numeric::round;
using numeric::str;
namespace palette = form::palette;

// An absent value shows the calibration no-reading text instead of a number.
std::string percentText(std::optional<double> v) {
  return v ? str(*v) : calibration::kNoReading;
}

}  // namespace

ManualCalibrationPage::ManualCalibrationPage(ManualCalibrationDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command10.onClick = [this] { opening_.run([this] { open(); }); };
  f.Timer2.setOneShotHandler([this] { sendAll(); });
  // Index 0 of each slider array is bank 1 and index 1 bank 2.
  for (int i = 0; i <= 1; ++i) {
    f.HScroll1[i].onChange = [this, i] { gainMoved(i + 1); };
    f.HScroll2[i].onChange = [this, i] { offsetMoved(i + 1); };
  }
  // Text20[2] holds bank 1's idle petrol time and Text20[7] bank 2's; each is read when it loses
  // focus.
  f.Text20[2].onLostFocus = [this] { idleTimeTyped(1); };
  f.Text20[7].onLostFocus = [this] { idleTimeTyped(2); };
}

void ManualCalibrationPage::open() {
  form::Form1& f = d_.form;
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  s.AveragingOn = 0;
  // If the screen refuses to start calibration, only AveragingOn has changed.
  if (!d_.screen.calibrationStart()) return;
  d_.shared.TaskCode = task::kNone;
  live::startCalibrationStream(d_.link);

  // setSlider marks the sliders busy, so placing them does not run gainMoved or offsetMoved.
  setSlider(f.HScroll2[0], calibration::offsetSliderPosition(v.GasOffset));
  setSlider(f.HScroll1[0], calibration::gainSliderPosition(v.GasGain));
  f.Timer2.setEnabled(true);
  // GainBefore and OffsetBefore are bank 1's starting pair for the next move.
  s.GainBefore = v.GasGain;
  s.OffsetBefore = v.GasOffset;
  const double idleGasTime = calibration::gasSideTime(v.IdlePetrolTime, v.RefOffset, v.RefGain);
  // Only the first opening records the entry gain and idle gas time; the percentages below are
  // measured against them on every later opening as well.
  if (!ManualEntered) {
    ManualEntered = true;
    GainAtEntry = v.GasGain;
    IdleGasTimeAtEntry = idleGasTime;
    d_.loop.doEvents();
  }
  f.Text17[1].setText(percentText(calibration::changeSinceEntry(idleGasTime, IdleGasTimeAtEntry)));
  f.Text17[0].setText(percentText(calibration::changeSinceEntry(v.GasGain, GainAtEntry)));

  f.ProgressBar1.setVisible(false);
  f.Frame11.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : {&f.Command9, &f.Command10, &f.Command11}) c->setVisible(false);
  f.Frame30[0].setVisible(true);
  // OptionFlags2[4] = 1 selects the two-bank layout.
  showLayout(d_.config.OptionFlags2[4] == 1);

  for (form::Control* c :
       std::initializer_list<form::Control*>{&f.Frame19, &f.Frame20, &f.Frame23, &f.Frame24,
                                             &f.Label37[7], &f.Label3, &f.Command60, &f.Command61})
    c->setVisible(false);
  d_.screen.cylindersShown(false);
  for (form::Control* c :
       std::initializer_list<form::Control*>{&f.Label37[4], &f.Text21[4], &f.Label40[3]})
    c->setVisible(true);
  f.Label37[1].setText(d_.lang.message(msg::kCalibrationCaption56));
  f.Label37[9].setText(d_.lang.message(msg::kCalibrationCaption56));
  // Command63 stays disabled until calibration::store in frame returns true.
  f.Command63.setEnabled(false);
}

void ManualCalibrationPage::showLayout(bool twoBanks) {
  form::Form1& f = d_.form;
  // With one bank the bank-2 controls are hidden and the bank-1 labels lose their "(B1)" suffix.
  f.Label37[0].setText(twoBanks ? "TonP.(B1)" : "TonP.");
  f.Label16[0].setText(twoBanks ? "BANK 1 (B1)" : " ");
  f.Label64[0].setText(twoBanks ? "TonP rolanti (B1)" : "TonP rolanti");
  f.Label54[4].setText(twoBanks ? "M1" : "M");
  f.Label54[5].setText(twoBanks ? "Q1" : "Q");
  for (form::Control* c : std::initializer_list<form::Control*>{
           &f.Label37[8], &f.Text21[5], &f.Label37[9], &f.Text21[9], &f.Label40[0], &f.Label40[1],
           &f.Text21[10], &f.Frame30[1], &f.Label64[1], &f.Text20[7], &f.Label54[2], &f.Text19[0],
           &f.Label54[3], &f.Text20[3]})
    c->setVisible(twoBanks);
}

// 600 ms after the opening: both banks' values are shown, placed on the
// sliders and sent, so the ECU runs with exactly what the tool shows.
void ManualCalibrationPage::sendAll() {
  form::Form1& f = d_.form;
  CalibrationValues& v = d_.values;
  const std::initializer_list<form::HScrollBar*> sliders = {&f.HScroll1[0], &f.HScroll1[1],
                                                            &f.HScroll2[0], &f.HScroll2[1]};
  // All four sliders are disabled and marked busy while values are placed, so their change
  // handlers return at once.
  for (form::HScrollBar* s : sliders) s->setEnabled(false);
  slidersBusy_ = true;

  // Bank 1's gain is limited and its offset rounded to two places before being shown and sent.
  v.GasGain = calibration::limitGain(v.GasGain);
  v.GasOffset = round(v.GasOffset, 2);
  showGain1();

  // The bank-2 words as the data table holds them, the gain kept within the
  // sliders' range.
  double& gainWord = d_.shared.DataTable[data_table::GasGain2];
  // The clamp writes back into the data table, so the stored word and the word sent below agree;
  // e.g. a word above gainWord(kMaxGain) becomes that word.
  gainWord = std::clamp(gainWord, data_table::gainWord(calibration::kMinGain),
                        data_table::gainWord(calibration::kMaxGain));
  const double offsetWord = d_.shared.DataTable[data_table::GasOffset2];
  // Dividing by the word for gain 1 turns the word into a gain; the offset word goes through
  // signedOf with 2000 and is rounded to two places.
  v.GasGain2 = gainWord / data_table::gainWord(1);
  v.GasOffset2 = round(data_table::signedOf(offsetWord, 2000), 2);
  f.Text19[0].setText(str(round(v.GasGain2, 3)));
  f.Text20[3].setText(str(v.GasOffset2));
  LastGain2 = v.GasGain2;
  LastOffset2 = v.GasOffset2;
  IdleGasTime2 = calibration::gasSideTime(v.IdlePetrolTime2, v.GasOffset2, v.GasGain2);
  // These setValue calls run while slidersBusy_ is true, so they start no moves.
  f.HScroll2[1].setValue(calibration::offsetSliderPosition(v.GasOffset2));
  f.HScroll1[1].setValue(calibration::gainSliderPosition(v.GasGain2));

  using Slot = live::ManualSends;
  // Bank 2 goes out as frames built from the raw words, bank 1 through the gain and offset sends;
  // only then does TaskCode switch to running.
  d_.sends.frame(Slot::Bank2Gain, calibration::valueFrame(calibration::gainCode(2), gainWord));
  d_.sends.frame(Slot::Bank2Offset,
                 calibration::valueFrame(calibration::offsetCode(2), offsetWord));
  d_.sends.gain(1, v.GasGain);
  d_.sends.offset(1, v.GasOffset);
  d_.shared.TaskCode = task::kManualRunning;

  for (form::HScrollBar* s : sliders) s->setEnabled(true);
  slidersBusy_ = false;
  d_.loop.doEvents();
}

void ManualCalibrationPage::showGain1() {
  form::Form1& f = d_.form;
  const CalibrationValues& v = d_.values;
  f.Text19[4].setText(str(round(v.GasGain, 3)));
  f.Text20[4].setText(str(round(v.GasOffset, 2)));
}

// Saving and restoring the flag lets a call made inside a busy section leave it busy.
void ManualCalibrationPage::setSlider(form::HScrollBar& slider, int position) {
  const bool busy = slidersBusy_;
  slidersBusy_ = true;
  slider.setValue(position);
  slidersBusy_ = busy;
}

void ManualCalibrationPage::gainMoved(int bank) {
  // Returns at once during the page's own slider moves; while earlier sends are pending the move
  // is only flagged for allSent.
  if (slidersBusy_) return;
  if (d_.sends.pending()) {
    gainDeferred_[bank - 1] = true;
    return;
  }
  form::Form1& f = d_.form;
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  form::HScrollBar& slider = f.HScroll1[bank - 1];
  slider.setEnabled(false);
  slidersBusy_ = true;
  const bool bank1 = bank == 1;
  // Bank 1 starts from GainBefore and OffsetBefore, bank 2 from its last accepted pair and idle
  // gas time.
  const calibration::ManualBank before =
      bank1 ? calibration::bank1(v, s.GainBefore, s.OffsetBefore)
            : calibration::bank2(v, IdleGasTime2, LastGain2, LastOffset2);
  const calibration::GainMove move = calibration::moveGain(before, slider.value());
  if (move.accepted) s.CalibrationChanged = 1;
  // A refused move puts the slider back; the last accepted pair goes out again.
  if (!move.accepted) slider.setValue(calibration::gainSliderPosition(move.GasGain));
  if (bank1) {
    v.GasGain = move.GasGain;
    v.GasOffset = move.GasOffset;
    showGain1();
    f.Text17[0].setText(percentText(calibration::changeSinceEntry(v.GasGain, GainAtEntry)));
    s.GainBefore = v.GasGain;
    s.OffsetBefore = v.GasOffset;
  } else {
    v.GasGain2 = move.GasGain;
    v.GasOffset2 = move.GasOffset;
    f.Text19[0].setText(str(round(v.GasGain2, 3)));
    f.Text20[3].setText(str(round(v.GasOffset2, 2)));
    LastGain2 = v.GasGain2;
    LastOffset2 = v.GasOffset2;
  }
  // A gain move can change the offset too, so the offset slider follows; slidersBusy_ is still
  // set, so this starts no offset move.
  f.HScroll2[bank - 1].setValue(calibration::offsetSliderPosition(move.GasOffset));
  d_.sends.gain(bank, move.GasGain);
  d_.sends.offset(bank, move.GasOffset);
  slider.setEnabled(true);
  slidersBusy_ = false;
  d_.loop.doEvents();
}

void ManualCalibrationPage::offsetMoved(int bank) {
  if (slidersBusy_) return;
  if (d_.sends.pending()) {
    offsetDeferred_[bank - 1] = true;
    return;
  }
  form::Form1& f = d_.form;
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  form::HScrollBar& slider = f.HScroll2[bank - 1];
  slider.setEnabled(false);
  const bool bank1 = bank == 1;
  const calibration::ManualBank before =
      bank1 ? calibration::bank1(v, s.GainBefore, s.OffsetBefore)
            : calibration::bank2(v, IdleGasTime2, LastGain2, LastOffset2);
  const calibration::OffsetMove move = calibration::moveOffset(before, slider.value());
  // Any change of the offset marks the calibration changed.
  if (move.GasOffset != before.GasOffset) s.CalibrationChanged = 1;
  if (bank1) {
    v.GasOffset = move.GasOffset;
    // Later gain moves keep the idle gas-side time of this offset.
    v.RefOffset = v.GasOffset;
    // RefGain records the gain this offset was set at.
    v.RefGain = v.GasGain;
    f.Text17[1].setText(
        percentText(calibration::changeSinceEntry(move.IdleGasTime, IdleGasTimeAtEntry)));
    f.Text20[4].setText(str(round(v.GasOffset, 2)));
    s.OffsetBefore = v.GasOffset;
  } else {
    v.GasOffset2 = move.GasOffset;
    IdleGasTime2 = move.IdleGasTime;
    f.Text20[3].setText(str(round(v.GasOffset2, 2)));
    LastOffset2 = v.GasOffset2;
  }
  // Only the offset is sent; the gain is unchanged by an offset move.
  d_.sends.offset(bank, move.GasOffset);
  d_.loop.doEvents();
  slider.setEnabled(true);
  d_.loop.doEvents();
}

void ManualCalibrationPage::allSent() {
  const CalibrationValues& v = d_.values;
  form::Form1& f = d_.form;
  for (int bank = 1; bank <= 2; ++bank) {
    const int i = bank - 1;
    const double gain = bank == 1 ? v.GasGain : v.GasGain2;
    const double offset = bank == 1 ? v.GasOffset : v.GasOffset2;
    // std::exchange clears each flag before the replay, so a move flagged again during it waits
    // for the next allSent; a slider already at the last accepted value is not replayed.
    if (std::exchange(gainDeferred_[i], false) &&
        f.HScroll1[i].value() != calibration::gainSliderPosition(gain))
      gainMoved(bank);
    if (std::exchange(offsetDeferred_[i], false) &&
        f.HScroll2[i].value() != calibration::offsetSliderPosition(offset))
      offsetMoved(bank);
  }
}

void ManualCalibrationPage::idleTimeTyped(int bank) {
  form::TextBox& box = d_.form.Text20[bank == 1 ? 2 : 7];
  double& time = bank == 1 ? d_.values.IdlePetrolTime : d_.values.IdlePetrolTime2;
  // Only a typed value that differs from the current time is stored and marks the calibration
  // changed.
  const calibration::TypedTime typed = calibration::typedIdlePetrolTime(box.text(), time);
  if (!typed.changed) {
    // What was not taken is not left standing as if it were.
    box.setText(str(round(time, 2)));
    return;
  }
  time = typed.value;
  d_.state.CalibrationChanged = 1;
}

bool ManualCalibrationPage::frame() {
  form::Form1& f = d_.form;
  const live::CalibrationReading& r = d_.cycle.reading();
  // Each reading is added to the averaging window; when store returns true Command63 becomes
  // usable.
  if (calibration::store(window_, r.MapMbar, r.PetrolTimeMs, r.PetrolTime2Ms))
    f.Command63.setEnabled(true);
  const calibration::ManualMeans m = calibration::means(window_);
  // The means are written only while DisplayPhase is 0; an average MAP of 100 or less, e.g. 85,
  // shows the no-reading text.
  if (d_.state.DisplayPhase == 0) {
    f.Text21[0].setText(calibration::twoDecimalTime(m.AvgPetrolTime));
    f.Text21[5].setText(calibration::twoDecimalTime(m.AvgPetrolTime2));
    f.Text21[1].setText(m.AvgMap > 100 ? str(m.AvgMap) : calibration::kNoReading);
  }
  const bool petrol = r.onPetrol();
  for (form::CommandButton* b : {&f.Command63, &f.Command51}) {
    b->setText(d_.lang.message(petrol ? msg::kOnPetrol : msg::kOnGas));
    b->setBackPalette(petrol ? palette::kLightRed : palette::kLightGreen);
  }
  // On petrol the current means become the reference and the results are cleared; on gas the means
  // are compared with that reference.
  if (petrol) {
    reference_ = {m.AvgPetrolTime, m.AvgPetrolTime2, m.AvgMap};
    d_.screen.clearResults();
    return true;
  }
  showDeviation(calibration::manualDeviation(reference_, m.AvgMap, m.AvgPetrolTime,
                                             m.AvgPetrolTime2, d_.values.Kmap));
  return true;
}

void ManualCalibrationPage::showDeviation(const calibration::ManualDeviation& dev) {
  form::Form1& f = d_.form;
  const double band = d_.controller.ErrorThreshold;
  auto colour = [band](form::TextBox& box, std::optional<double> error) {
    box.setText(percentText(error));
    // In band means within plus or minus band, both ends included; an absent error shows red. E.g.
    // with band 5, -5 is green and 5.1 red.
    const bool inBand = error && *error <= band && *error >= -band;
    box.setForePalette(inBand ? palette::kLightGreen : palette::kLightRed);
  };
  // Above the band: more petrol on gas than expected, so the gas is lean.
  auto verdict = [&](form::TextBox& box, std::optional<double> error) {
    if (!error) {
      box.setText(" ");
      return;
    }
    // An error above the band shows the below-band message and one under minus band the above-band
    // message.
    const int entry =
        *error > band ? msg::kBelowBand : (*error < -band ? msg::kAboveBand : msg::kInBand);
    box.setText(d_.lang.message(entry));
  };
  colour(f.Text21[2], dev.BankError);
  verdict(f.Text21[8], dev.BankError);
  d_.loop.doEvents();
  colour(f.Text21[4], dev.MapError);
  colour(f.Text21[9], dev.BankError2);
  verdict(f.Text21[10], dev.BankError2);
}

void ManualCalibrationPage::leaving() {
  // Stopping Timer2 keeps sendAll from firing after the page is left, and clearing the flags
  // leaves allSent nothing to replay.
  d_.form.Timer2.setEnabled(false);
  gainDeferred_ = {};
  offsetDeferred_ = {};
}

}  // namespace pages
