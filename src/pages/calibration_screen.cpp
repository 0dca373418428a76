/*
 * Runs the calibration screen. The constructor wires the screen's buttons to the automatic
 * calibration, the fuel switch, the parameters page and the exit, and the live::CalibrationView
 * overrides turn what the calibration cycle and the automatic calibration report into captions,
 * colours and visibility on the form. Opening goes openAutomatic, then otomayar, which first runs
 * the shared calibrationStart and only then lays out the screen and starts the stream. The shared
 * task codes carry requests to the link side, and leave hands reason_ to calibrationLeft when
 * CalibrationChanged is 1.
 */
#include "pages/calibration_screen.h"

#include "pages/model_captions.h"

#include "pages/ecu_read.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "calibration/time_text.h"
#include "common/numeric.h"
#include "common/task_codes.h"
#include "config/config_codecs.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace pages {

namespace {

using form::Color;
using numeric::round;
using numeric::str;
namespace palette = form::palette;

// The warning before a calibration stands between these blanks.
const std::string kWarningLead(10, ' ');
const std::string kWarningTail(13, ' ');

}  // namespace

CalibrationScreen::CalibrationScreen(CalibrationScreenDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command9.onClick = [this] { openAutomatic(); };
  f.Command60.onClick = [this] { d_.automatic.phaseStart(); };
  f.Command61.onClick = [this] { d_.automatic.stop(); };
  f.Command43.onClick = [this] { d_.automatic.selectHalf(live::Half::Unloaded); };
  f.Command44.onClick = [this] { d_.automatic.selectHalf(live::Half::Loaded); };
  f.Command63.onClick = [this] { switchFuel(); };
  // Command62 and Command57 show and hide the parameters page Frame18, and doEvents lets the
  // change show before the handler returns.
  f.Command62.onClick = [this] {
    d_.form.Frame18.setVisible(true);
    d_.loop.doEvents();
  };
  f.Command57.onClick = [this] {
    d_.form.Frame18.setVisible(false);
    d_.loop.doEvents();
  };
  // The event fires before leave() hides the screen, so a page riding on the screen settles while
  // it is still open.
  f.Command29.onClick = [this] {
    exitClicked.raise();
    leave();
  };
}

bool CalibrationScreen::calibrationStart() {
  form::Form1& f = d_.form;
  d_.dialogs.messageBox({kWarningLead + d_.lang.message(msg::kCalibrationWarning) + kWarningTail,
                         " TAVREN ", platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         f.Command1.font().charset});
  // The manual page opens through here alone; the automatic one says so after.
  reason_ = restore::Reason::ManualCalibration;
  // The pending state is reset before checkAndRead, so even a start that fails leaves no offset
  // send or correction mode from an earlier visit.
  d_.sends.clear();
  d_.state.OffsetSendPending = 0;
  d_.state.CalibrationChanged = 0;
  d_.state.ring.RingFull = false;
  d_.state.CorrectionMode = CalibrationState::NoCorrection;
  // On a failed check or read the ECU is not told anything and the readings are not cleared.
  if (!checkAndRead(d_.shell, d_.transfers)) return false;
  d_.decoders.tkonvert();
  // The last visit's readings would pass for this engine's until the first frame.
  for (int i : f.Text21.indices()) f.Text21[i].setText(" ");
  // The ECU is told a calibration follows; it needs half a second for it.
  d_.linkState.ReceivePaused = 1;
  // Lost, it shows as a calibration stream that does not start, which the
  // opening's bounded wait reports.
  (void)d_.link.send(frames::ecuCommand(0x14));
  // ReceivePaused stays 1 across the send and the 500 ms pause and is reset only after both.
  d_.transfers.pause500();
  d_.linkState.ReceivePaused = 0;
  return true;
}

void CalibrationScreen::openAutomatic() {
  opening_.run([this] { otomayar(); });
}

void CalibrationScreen::otomayar() {
  form::Form1& f = d_.form;
  if (!calibrationStart()) return;
  // Set only after calibrationStart succeeded, replacing the ManualCalibration it set, so leave()
  // reports AutoCalibration for this screen.
  reason_ = restore::Reason::AutoCalibration;
  // The screen is cleared before the automatic calibration opens and the stream starts, so their
  // first reports land on a blank screen.
  setUpAutomatic();
  d_.automatic.open();
  live::startCalibrationStream(d_.link);

  f.Frame11.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : {&f.Command9, &f.Command10, &f.Command11}) c->setVisible(false);
  f.Frame30[0].setVisible(false);
  f.Frame30[1].setVisible(false);
  // With false every one of the eight cylinder boxes is hidden, whatever the cylinder count.
  cylindersShown(false);
  for (form::Control* c : {&f.Frame19, &f.Frame20, &f.Frame23, &f.Frame24}) c->setVisible(true);
  // Gas and petrol are the phases' business during the automatic calibration.
  f.Command63.setEnabled(false);
  f.Label37[7].setVisible(true);
  f.Text21[4].setVisible(true);
  f.Label37[4].setVisible(false);
  f.Label40[3].setVisible(false);
  f.Label37[1].setText(d_.lang.message(msg::kCalibrationCaption56));
  f.Label37[9].setText(d_.lang.message(msg::kCalibrationCaption56));
  f.Label3.setVisible(true);

  // The next task starts at kUnloadedPetrol, the one fitting the step-reset status shown below.
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(task::kUnloadedPetrol);
  status(msg::kStepReset, live::StatusLook::Plain);
}

// The screen as the automatic calibration starts it: one bank, nothing
// measured yet.
void CalibrationScreen::setUpAutomatic() {
  form::Form1& f = d_.form;
  // No value hides the progress bar and sets it back to 0.
  progress(std::nullopt);
  f.Command43.setEnabled(false);
  f.Command44.setEnabled(false);
  f.Command60.setVisible(true);
  f.Command61.setVisible(true);
  // Start is enabled and stop disabled; Keep leaves the half buttons as the two lines above set
  // them, so both stay disabled.
  buttons({true, false, live::HalfButtons::Keep});
  clearResults();
  for (form::Control* c : {&f.Label55, &f.Label56, &f.Label61, &f.Label60, &f.Label29})
    c->setText(" ");
  for (form::Control* c : {&f.Frame19, &f.Frame20, &f.Frame23, &f.Frame24})
    c->setBackColor(Color::buttonFace());
  f.Label37[0].setText("TonP.");
  f.Label16[0].setText(" ");
  f.Label64[0].setText("TonP rolanti");
  f.Label54[4].setText("M");
  f.Label54[5].setText("Q");
  for (form::Control* c : std::initializer_list<form::Control*>{
           &f.Label37[8], &f.Text21[5], &f.Label37[9], &f.Text21[9], &f.Label40[0], &f.Label40[1],
           &f.Text21[10], &f.Frame30[1], &f.Label64[1], &f.Text20[7], &f.Label54[2], &f.Text19[0],
           &f.Label54[3], &f.Text20[3]})
    c->setVisible(false);
  for (int i = 0; i <= 3; ++i) {
    f.Text15[i].setText(" ");
    f.Text16[i].setText(" ");
  }
}

void CalibrationScreen::switchFuel() {
  SharedState& shared = d_.shared;
  // A pending task that the saved code cannot hold (the manual sends) is
  // finished first.
  if (shared.TaskCode < 0 || shared.TaskCode > 255) return;
  form::CommandButton& button = d_.form.Command63;
  // The button stays disabled until switchDone enables it again.
  button.setEnabled(false);
  // The range check above means this byte cast loses nothing.
  shared.SavedTaskCode = static_cast<std::uint8_t>(shared.TaskCode);
  // showFuel paints the button light red on petrol and light green on gas, so its colour is the
  // fuel state: red asks for all to gas, any other colour for all to petrol.
  const bool onPetrol = button.backColor() == Color::palette(palette::kLightRed);
  shared.TaskCode = onPetrol ? task::kAllToGas : task::kAllToPetrol;
}

void CalibrationScreen::leave() {
  form::Form1& f = d_.form;
  d_.cycle.leave();
  f.Frame11.setVisible(false);
  // Only a changed calibration leads on to the calibration file page; otherwise the menu and the
  // three opening buttons otomayar hid come back.
  if (d_.state.CalibrationChanged == 1) {
    form::menukapat(f, d_.loop);
    for (form::Control* c : {&f.Command25, &f.Command26, &f.Command27}) c->setEnabled(true);
    f.Frame2.setVisible(true);
    // Command26 is enabled with its two neighbours and disabled again, so of the three only
    // Command25 and Command27 end up usable.
    f.Command26.setEnabled(false);
    // calibrationLeft may be unset, so it is checked; reason_ is AutoCalibration when otomayar
    // opened the screen.
    if (calibrationLeft) calibrationLeft(reason_);
  } else {
    form::menuac(f, d_.loop);
    for (form::Control* c : {&f.Command9, &f.Command10, &f.Command11}) c->setVisible(true);
  }
}

void CalibrationScreen::dimReadings() {
  std::vector<form::Control*> boxes;
  for (int i : d_.form.Text21.indices()) boxes.push_back(&d_.form.Text21[i]);
  // Every Text21 box is handed over, so undimReadings can put all of them back through
  // stale_.restore.
  stale_.grey(boxes, false);
}

void CalibrationScreen::undimReadings() {
  stale_.restore();
}

void CalibrationScreen::engineOff() {
  d_.form.Text21[6].setText("C.OFF");
}

void CalibrationScreen::showReading(const live::CalibrationReading& r, std::uint8_t DisplayPhase,
                                    bool manualRunning) {
  form::Form1& f = d_.form;
  // DisplayPhase 0 refreshes rpm, the petrol times, MAP and the gas pressure difference; the water
  // temperature is written on every call.
  const bool refresh = DisplayPhase == 0;
  if (refresh) f.Text21[6].setText(str(r.EngineRpm));
  // While a manual send runs, the petrol times and MAP are left as they stand.
  if (refresh && !manualRunning) {
    f.Text21[0].setText(calibration::twoDecimalTime(r.PetrolTimeMs));
    f.Text21[5].setText(calibration::twoDecimalTime(r.PetrolTime2Ms));
    f.Text21[1].setText(r.MapMbar > 200 ? str(round(r.MapMbar)) : calibration::kNoReading);
  }
  f.Text21[7].setText(str(r.WaterTempC));
  // The gas box shows gas pressure minus MAP: MAP 950 mbar and gas pressure 2150 mbar give "1200";
  // MAP below 200 shows kNoReading.
  if (refresh)
    f.Text21[3].setText(r.MapMbar >= 200 ? str(round(r.GasPressureMbar - r.MapMbar))
                                         : calibration::kNoReading);
}

void CalibrationScreen::showFuel(bool gas) {
  form::CommandButton& b = d_.form.Command63;
  b.setText(d_.lang.message(gas ? msg::kOnGas : msg::kOnPetrol));
  b.setBackColor(Color::palette(gas ? palette::kLightGreen : palette::kLightRed));
}

void CalibrationScreen::showError(const calibration::ErrorReading& e) {
  form::Form1& f = d_.form;
  // An error percent that is absent shows kNoReading; its colour follows the verdict, green in
  // band and light red out of it.
  f.Text21[2].setText(e.ErrorPercent ? str(*e.ErrorPercent) : calibration::kNoReading);
  const bool inBand = calibration::inBand(e.verdict);
  f.Text21[2].setForeColor(Color::palette(inBand ? palette::kLightGreen : palette::kLightRed));
  const auto entry = calibration::verdictMessage(e.verdict);
  // A verdict with no message blanks the message box.
  f.Text21[8].setText(entry ? d_.lang.message(*entry) : " ");
}

void CalibrationScreen::showGainOffset(double gain, double offsetMs) {
  d_.form.Text20[4].setText(str(round(offsetMs, 2)));
  d_.form.Text19[4].setText(str(round(gain, 3)));
}

void CalibrationScreen::showChange(std::optional<double> percent) {
  d_.form.Text21[4].setText(percent ? str(*percent) : calibration::kNoReading);
}

void CalibrationScreen::switchDone() {
  d_.form.Command63.setEnabled(true);
  d_.form.Command51.setEnabled(true);
}

// Only Alarm turns the text light red and only Measuring turns the background light blue; every
// other look is white on blue.
void CalibrationScreen::status(int entry, live::StatusLook look) {
  form::Label& l = d_.form.Label3;
  l.setText(d_.lang.message(entry));
  l.setForeColor(
      Color::palette(look == live::StatusLook::Alarm ? palette::kLightRed : palette::kWhite));
  l.setBackColor(
      Color::palette(look == live::StatusLook::Measuring ? palette::kLightBlue : palette::kBlue));
}

void CalibrationScreen::phase(live::PhaseFrame frame, live::PhaseLook look) {
  form::Form1& f = d_.form;
  struct Pair {
    form::Frame* frame;
    form::Label* ok;
  };
  const Pair pairs[] = {{&f.Frame19, &f.Label55},
                        {&f.Frame20, &f.Label56},
                        {&f.Frame23, &f.Label61},
                        {&f.Frame24, &f.Label29}};
  // The table ties PhaseFrame's values 0 to 3 to Frame19, Frame20, Frame23 and Frame24, so frame
  // must convert to one of those four.
  const Pair& p = pairs[static_cast<int>(frame)];
  switch (look) {
    case live::PhaseLook::Waiting:
      p.frame->setBackColor(Color::buttonFace());
      p.ok->setText(" ");
      break;
    // Running and Rejected only recolour the frame; its OK label is cleared by Waiting alone and
    // set by Done alone.
    case live::PhaseLook::Running:
      p.frame->setBackPalette(palette::kYellow);
      break;
    case live::PhaseLook::Rejected:
      p.frame->setBackPalette(palette::kLightRed);
      break;
    case live::PhaseLook::Done:
      p.frame->setBackPalette(palette::kLightGreen);
      p.ok->setText("OK");
      break;
  }
}

void CalibrationScreen::buttons(const live::PhaseButtons& b) {
  form::Form1& f = d_.form;
  f.Command60.setEnabled(b.start);
  f.Command61.setEnabled(b.stop);
  // Keep returns before the half buttons are touched; otherwise at most one of them is enabled,
  // Command43 for Unloaded and Command44 for Loaded.
  if (b.half == live::HalfButtons::Keep) return;
  f.Command43.setEnabled(b.half == live::HalfButtons::Unloaded);
  f.Command44.setEnabled(b.half == live::HalfButtons::Loaded);
}

void CalibrationScreen::progress(std::optional<int> value) {
  form::ProgressBar& bar = d_.form.ProgressBar1;
  if (!value) {
    bar.setValue(0);
    bar.setVisible(false);
    return;
  }
  // The maximum is set on every call with a value and 0 is set on clearing, so a value after a
  // nullopt starts the bar fresh.
  bar.setMax(101);
  bar.setValue(*value);
  bar.setVisible(true);
}

void CalibrationScreen::cylindersShown(bool shown) {
  const int cylinders = d_.config.ConfigBlock[config::CylinderCount];
  for (int i = 0; i <= 7; ++i) {
    // Boxes 7 and 8 go together: engines of 7 or more cylinders have 8 outputs.
    const int needs = i < 4 ? 0 : (i == 7 ? 7 : i + 1);
    d_.form.Text22[i].setVisible(shown && cylinders >= needs);
  }
}

void CalibrationScreen::cylinderColours(std::uint8_t boxes, bool gas) {
  // Bit i of boxes picks box i: 0x05 colours boxes 0 and 2 and leaves the others as they were.
  for (int i = 0; i <= 7; ++i)
    if (boxes & (1u << i))
      d_.form.Text22[i].setBackPalette(gas ? palette::kLightGreen : palette::kLightRed);
}

void CalibrationScreen::showPetrolPoint(live::Half half, const calibration::PetrolPoint& p) {
  // Unloaded points go to Text15 and loaded ones to Text16, each as time, MAP, battery and rpm in
  // boxes 0 to 3.
  form::ControlArray<form::TextBox>& boxes =
      half == live::Half::Unloaded ? d_.form.Text15 : d_.form.Text16;
  boxes[0].setText(str(round(p.PetrolTime, 2)));
  boxes[1].setText(str(round(p.Map)));
  boxes[2].setText(str(round(p.Battery, 2)));
  boxes[3].setText(str(round(p.Rpm)));
}

void CalibrationScreen::showModel(const calibration::MapModel& m) {
  form::Form1& f = d_.form;
  // Kmap and Omap pass through shownModelValue with their table entries, while the intercept and
  // slope are shown as they come.
  f.Text20[0].setText(str(shownModelValue(data_table::Kmap, m.Kmap)));
  f.Text20[1].setText(str(shownModelValue(data_table::Omap, m.Omap)));
  f.Text20[6].setText(str(m.MapIntercept));
  f.Text20[5].setText(str(m.MapSlope));
}

void CalibrationScreen::showIdleTimes(double bank1, double bank2) {
  d_.form.Text20[2].setText(str(round(bank1, 2)));
  d_.form.Text20[7].setText(str(round(bank2, 2)));
}

void CalibrationScreen::clearResults() {
  // Only the five result boxes are blanked; rpm, water temperature and the other readings stay.
  for (int i : {2, 9, 4, 8, 10}) d_.form.Text21[i].setText(" ");
}

}  // namespace pages
