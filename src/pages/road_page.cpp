/*
 * Runs the road calibration page. While MapRecording is on, each stream frame inside the chosen
 * rpm window plots a MAP/petrol-time point on the main and zoom pictures and appends it to the map
 * files, petrol and gas apart. A gain or offset step, or a confirmed fit, replaces run_ and stops
 * the stream. The one-shot Timer14 then re-plots the petrol map with the gas points moved by the
 * new run. Leaving stores run_ into the calibration values, stops the stream unless a step already
 * did, and rotates the map files only when this visit wrote petrol points. SharedState's TaskCode
 * is set to kRoadRunning on open and changed by the fuel switch and by a step.
 */
#include "pages/road_page.h"

#include <algorithm>
#include <initializer_list>
#include <variant>

#include "common/numeric.h"
#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "live/auto_calibration.h"
#include "pages/option_group.h"
#include "pages/road_fit_text.h"

namespace pages {

namespace {

using form::Color;
using numeric::round;
using numeric::str;
namespace palette = form::palette;

// Dot size passed to drawPoint on both plots.
constexpr int kDot = 3;
constexpr int kTwips = 15;  // per pixel
// Main plot size in pixels; the cross-hair lines span it in twips.
constexpr int kMainWidth = 483;
constexpr int kMainHeight = 406;
// Row where the horizontal cross-hair waits while rpm is outside the window, two pixels above the
// plot's 406-pixel height.
constexpr int kParkedRow = 404;
// The band cells under the main plot: a row for the error before the fit and
// one for after, on the plot's MAP scale (2 mbar a pixel from 100 mbar).
constexpr int kCellRow = 11;
// Cells are 10 pixels tall at an 11-pixel pitch, leaving a one-pixel gap: the before row covers
// 0..9 and the after row 11..20.
constexpr int kCellHeight = 10;

// NoEvidence, and any value outside the enum, falls through to grey.
form::Color gradeColour(calibration::BandGrade grade) {
  switch (grade) {
    case calibration::BandGrade::Good:
      return Color::rgb(0x2E, 0xB0, 0x3C);
    case calibration::BandGrade::Fair:
      return Color::rgb(0xF0, 0xA0, 0x20);
    case calibration::BandGrade::Poor:
      return Color::rgb(0xE0, 0x30, 0x30);
    case calibration::BandGrade::NoEvidence:
      break;
  }
  return Color::rgb(0xB4, 0xB4, 0xB4);
}

}  // namespace

// files_ works in the system files folder. Timer14's one-shot re-plot also re-enables exit
// (Command66), which step() disables.
RoadPage::RoadPage(RoadPageDeps deps) : d_(std::move(deps)), files_(d_.systemFilesDir) {
  form::Form1& f = d_.form;
  f.Command11.onClick = [this] { opening_.run([this] { open(); }); };
  // Options 0 and 1 choose banks 1 and 2.
  bindOptionGroup(f.Option11, {0, 1}, [this](int i) { chooseBank(i + 1); });
  // The combo index selects the rpm window; frame() checks each reading against it.
  f.Combo8.onClick = [this] { window_ = calibration::rpmWindowOf(d_.form.Combo8.listIndex()); };
  f.Command35.onClick = [this] { toggleRecording(); };
  // When a step function gives no run, step() leaves everything as it was.
  f.Command45[0].onClick = [this] { step(calibration::gainStep(run_, false)); };
  f.Command45[1].onClick = [this] { step(calibration::gainStep(run_, true)); };
  f.Command47[0].onClick = [this] { step(calibration::offsetStep(run_, false)); };
  f.Command47[1].onClick = [this] { step(calibration::offsetStep(run_, true)); };
  f.Timer14.setOneShotHandler([this] {
    grafciz();
    d_.form.Command66.setEnabled(true);
  });
  f.Command51.onClick = [this] { switchFuel(); };
  f.Command49.onClick = [this] { loadPrevious(); };
  f.Command50.onClick = [this] { deleteMaps(); };
  f.Command52.onClick = [this] { deleteGasMap(); };
  f.Command66.onClick = [this] { leave(); };
  f.CommandRoadFit.onClick = [this] { fitFromMaps(); };
}

void RoadPage::open() {
  form::Form1& f = d_.form;
  f.LabelRoadStep.setVisible(false);
  d_.state.AveragingOn = 0;
  // Stops here when calibrationStart refuses; the step label is hidden and averaging reset even
  // then.
  if (!d_.screen.calibrationStart()) return;

  // OptionFlags2[4] == 1 means two banks; otherwise bank 1 is forced and the bank options are
  // hidden.
  const bool twoBanks = d_.config.OptionFlags2[4] == 1;
  for (int i : {0, 1}) f.Option11[i].setVisible(twoBanks);
  if (!twoBanks) bank_ = 1;
  f.Option11[bank_ - 1].setValue(1);
  // chooseBank starts a fresh run_ from the values and shows zero steps.
  chooseBank(bank_);

  // Recording and the petrol and step flags are reset on each visit, so leave() acts only on this
  // visit.
  MapRecording = false;
  petrolRecorded_ = false;
  stepTaken_ = false;
  f.Command35.setText(d_.lang.message(msg::kStartButton));
  clearPlots();
  for (form::Control* c : {&f.Command35, &f.Command49, &f.Command50, &f.Command51, &f.Command52,
                           &f.Command66, &f.CommandRoadFit})
    c->setEnabled(true);
  showFitCaptions();

  d_.shared.TaskCode = task::kRoadRunning;
  f.Frame11.setVisible(false);
  f.Frame13.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : {&f.Command9, &f.Command10, &f.Command11}) c->setVisible(false);
  // An opening problem is reported but does not stop the page; frame() then plots without
  // appending.
  mapsOpened(files_.openForRun());
  live::startCalibrationStream(d_.link);
}

void RoadPage::chooseBank(int bank) {
  bank_ = bank;
  run_ = calibration::startRoadRun(d_.values, bank_);
  d_.form.Text24[1].setText("0");
  d_.form.Text26[1].setText("0");
}

bool RoadPage::frame() {
  form::Form1& f = d_.form;
  const live::CalibrationReading& r = d_.cycle.reading();
  // Bank 2 uses the second petrol time; MAP and rpm are shared by both banks.
  const double petrolTime = bank_ == 2 ? r.PetrolTime2Ms : r.PetrolTimeMs;
  f.Text5[1].setText(str(petrolTime));
  f.Text12[1].setText(str(round(r.MapMbar)));
  f.Text12[2].setText(str(r.EngineRpm));
  const bool petrol = r.onPetrol();
  f.Command51.setText(d_.lang.message(petrol ? msg::kOnPetrol : msg::kOnGas));
  // switchFuel() reads this colour back to tell which fuel is running.
  f.Command51.setBackPalette(petrol ? palette::kLightRed : palette::kLightGreen);

  // Outside the rpm window the cross-hair parks at column 0, row kParkedRow, and nothing is
  // plotted or written.
  if (!calibration::inWindow(window_, r.EngineRpm)) {
    moveCrossHair(0, kParkedRow);
    return true;
  }
  if (!MapRecording) return true;
  const calibration::MapPoint point{r.MapMbar, petrolTime};
  const calibration::PlotPoint main = calibration::mainPlotPoint(point.x, point.y);
  // x is truncated and y rounded, the same way plot() places the dot.
  moveCrossHair(static_cast<int>(main.x), static_cast<int>(round(main.y)));
  plot(point, petrol);
  if (!files_.isOpen()) return true;  // reported when it failed
  // petrolRecorded_ is set only when a petrol point was actually written; every failed append
  // brings up the file-problem box.
  if (!files_.append(petrol, point))
    fileProblem();
  else if (petrol)
    petrolRecorded_ = true;
  // Every path returns true.
  return true;
}

void RoadPage::toggleRecording() {
  // Only the flag and the caption change; the files stay open either way.
  MapRecording = !MapRecording;
  d_.form.Command35.setText(d_.lang.message(MapRecording ? msg::kStopButton : msg::kStartButton));
}

void RoadPage::step(const std::optional<calibration::RoadRun>& next) {
  if (!next) return;
  form::Form1& f = d_.form;
  for (form::Control* c : {&f.Command35, &f.Command49, &f.Command50, &f.Command51, &f.Command52})
    c->setEnabled(false);
  // The stream stops for the re-plot; a pending fuel switch goes with it.
  float& code = d_.shared.TaskCode;
  // Only the running and fuel-switch codes become kLeave; any other code is left alone.
  if (code == task::kRoadRunning || code == task::kAllToGas || code == task::kAllToPetrol)
    code = task::kLeave;
  // Marks the stream as stopped, so leave() does not stop it again.
  stepTaken_ = true;
  // The timer is off while the counts are updated and is switched on afterwards, so the re-plot
  // follows this step's values.
  f.Timer14.setEnabled(false);
  run_ = *next;
  f.Text24[1].setText(str(run_.gainSteps));
  f.Text26[1].setText(str(run_.offsetSteps));
  // Pending events run with the new counts shown; exit stays disabled from here until the timer's
  // re-plot.
  d_.loop.doEvents();
  f.Command66.setEnabled(false);
  f.Timer14.setEnabled(true);
  // The values stop with the stream: the fitter is told why and what next.
  f.LabelRoadStep.setText(d_.lang.message(msg::kRoadStepTaken));
  f.LabelRoadStep.setVisible(true);
}

// Closes the map files, so frame() no longer appends. It then redraws the petrol points as
// recorded and each gas point with its petrol time moved by run_. Gas points with no moved time
// are left off.
void RoadPage::grafciz() {
  clearPlots();
  files_.close();
  plotPetrolMap();
  for (calibration::MapPoint p : mapPoints(calibration::MapPair::Gas)) {
    const auto moved = calibration::replottedPetrolTime(run_, p.y);
    if (!moved) continue;
    p.y = *moved;
    plot(p, false);
  }
}

void RoadPage::switchFuel() {
  SharedState& shared = d_.shared;
  // Acts only while the road task runs; during a pending switch or after a step, the click is
  // ignored.
  if (shared.TaskCode != task::kRoadRunning) return;
  form::CommandButton& button = d_.form.Command51;
  button.setEnabled(false);
  shared.SavedTaskCode = static_cast<std::uint8_t>(shared.TaskCode);
  // Reads the current fuel from the colour frame() set: light red means petrol, so the request is
  // all to gas.
  const bool onPetrol = button.backColor() == Color::palette(palette::kLightRed);
  shared.TaskCode = onPetrol ? task::kAllToGas : task::kAllToPetrol;
}

void RoadPage::loadPrevious() {
  clearPlots();
  // A damaged previous map is named and nothing is plotted; an empty one gets the no-map box.
  auto read = files_.read(calibration::MapPair::Previous);
  if (const auto* fault = std::get_if<calibration::MapFileFault>(&read)) {
    damagedMap(*fault);
    return;
  }
  const auto& points = std::get<std::vector<calibration::MapPoint>>(read);
  if (points.empty()) {
    d_.dialogs.messageBox({d_.lang.message(msg::kNoMapStored), " TAVREN ",
                           platform::MessageButtons::Ok, platform::MessageIcon::None,
                           d_.form.Command1.font().charset});
    return;
  }
  for (const calibration::MapPoint& p : points) {
    // Previous points are also copied into the open files as petrol points. petrolRecorded_ is not
    // set, so copied points alone do not make leave() rotate the files.
    if (files_.isOpen() && !files_.append(true, p)) fileProblem();
    plot(p, true);
  }
}

void RoadPage::deleteMaps() {
  // mapsOpened reports any reopening problem; petrolRecorded_ is cleared because the recorded
  // points are gone.
  mapsOpened(files_.deleteMaps());
  petrolRecorded_ = false;
  clearPlots();
  d_.loop.doEvents();
}

void RoadPage::deleteGasMap() {
  const calibration::MapOpening opening = files_.deleteGasMap();
  mapsOpened(opening);
  clearPlots();
  // A damaged petrol map has just been named.
  if (!opening.damage) plotPetrolMap();
}

void RoadPage::leave() {
  form::Form1& f = d_.form;
  // run_ is stored into the values even when no step was taken.
  d_.values = calibration::storeRoadRun(d_.values, run_);
  f.Text24[1].setText("0");
  f.Text26[1].setText("0");
  f.Frame13.setVisible(false);
  f.Timer14.setEnabled(false);
  files_.close();
  // A step has already stopped the stream.
  if (!stepTaken_) d_.cycle.leave();
  // A run without petrol points of its own keeps the previous map.
  if (petrolRecorded_ && !files_.rotate()) fileProblem();
  form::menukapat(f, d_.loop);
  f.Frame2.setVisible(true);
  // roadLeft, when set, runs last, after Frame2 is shown.
  if (roadLeft) roadLeft();
}

void RoadPage::showFitCaptions() {
  form::Form1& f = d_.form;
  const std::pair<form::Control*, int> captions[] = {{&f.CommandRoadFit, msg::kRoadFitCaption},
                                                     {&f.LabelRoadBands[0], msg::kRoadFitBefore},
                                                     {&f.LabelRoadBands[1], msg::kRoadFitAfter},
                                                     {&f.LabelRoadFitNote, msg::kRoadFitSameRoad}};
  for (const auto& [control, entry] : captions) {
    control->setText(d_.lang.message(entry));
    control->setFont(f.Combo1.font());
  }
  f.LabelRoadFit.setFont(f.Combo1.font());
  f.LabelRoadFit.setText("");
  // An empty band list draws nothing, which clears the previous result.
  showBands({});
}

// Runs the fit on what has been recorded. Nothing goes to the ECU: confirmed,
// the result moves the run's gain and offset as the step buttons do.
void RoadPage::fitFromMaps() {
  form::Form1& f = d_.form;
  // The fit uses the gain and offset recorded with the run and reads the map files from the system
  // folder.
  const auto result =
      calibration::fitRoadMapFiles(d_.systemFilesDir, run_.RecordedGain, run_.RecordedOffset);
  f.LabelRoadFit.setText("");
  // For a damaged file the bands are cleared, and the fault is shown both in the note and in a
  // warning box.
  if (const auto* fault = std::get_if<calibration::MapFileFault>(&result)) {
    showBands({});
    f.LabelRoadFitNote.setText(mapFileFaultText(d_.lang, msg::kRoadFitBadMapFile, *fault));
    d_.dialogs.messageBox({f.LabelRoadFitNote.text(), " TAVREN ", platform::MessageButtons::Ok,
                           platform::MessageIcon::Warning, f.Combo1.font().charset});
    return;
  }
  const calibration::RoadFit& fit = std::get<calibration::RoadFit>(result);
  showBands(fit.bands);
  // Any verdict other than Fitted keeps the bands shown and explains itself in the note, with no
  // box.
  if (fit.verdict != calibration::RoadFitVerdict::Fitted) {
    f.LabelRoadFitNote.setText(roadFitRefusalText(d_.lang, fit));
    return;
  }
  // E.g. gain 1.0234 and offset -0.0002 show "1.023 / 0.000 ms".
  f.LabelRoadFit.setText(d_.lang.message(msg::kRoadFitResult) + " " + fixedText(fit.gain, 3) +
                         " / " + fixedText(fit.offsetMs, 3) + " ms");
  const std::string trim = beyondTrimText(d_.lang, fit);
  const std::string note =
      d_.lang.message(fit.limited ? msg::kRoadFitLimited : msg::kRoadFitSameRoad);
  f.LabelRoadFitNote.setText(trim.empty() ? note : note + " " + trim);
  const platform::MessageResult answer = d_.dialogs.messageBox(
      {d_.lang.message(msg::kRoadFitTake), " TAVREN ", platform::MessageButtons::OkCancel,
       platform::MessageIcon::None, f.Combo1.font().charset});
  // Cancel leaves run_ untouched; Ok takes the fit as a step, then calls fitTaken if it is set.
  if (answer != platform::MessageResult::Ok) return;
  step(calibration::withFit(run_, fit));
  if (fitTaken) fitTaken(fit);
}

void RoadPage::showBands(const std::vector<calibration::RoadFitBand>& bands) {
  std::vector<form::DrawOp> ops;
  for (const calibration::RoadFitBand& b : bands) {
    // Band ends are placed on the main plot's MAP scale, and the right edge is pulled in 2 pixels
    // to leave a gap. E.g. 300-400 mbar at 2 mbar a pixel from 100 mbar gives columns 100 to 148.
    const int from = std::max(0, static_cast<int>(calibration::mainPlotPoint(b.fromMbar, 0).x));
    const int to = static_cast<int>(calibration::mainPlotPoint(b.toMbar, 0).x) - 2;
    // Skips bands that end up under 2 pixels wide or lie left of the plot, and bands starting past
    // its right edge; the right end is clipped to the last column.
    if (to < from || from >= kMainWidth) continue;
    // Row 0 grades the error before the fit and row 1 the error after; a missing value is graded
    // as gradeOf(nullopt).
    const std::optional<double> rows[] = {b.errorBeforePct, b.errorAfterPct};
    for (int row = 0; row < 2; ++row) {
      const int top = row * kCellRow;
      ops.push_back({form::DrawOp::Kind::Box, from, top, std::min(to, kMainWidth - 1),
                     top + kCellHeight - 1, gradeColour(calibration::gradeOf(rows[row])), 1});
    }
  }
  d_.form.PictureRoadBands.setDrawing(std::move(ops));
}

void RoadPage::clearPlots() {
  d_.form.Picture2.clearDrawing();
  d_.form.Picture8.clearDrawing();
}

void RoadPage::plot(const calibration::MapPoint& p, bool petrol) {
  // Petrol points are light red and gas points green, drawn at the same MAP and time on both
  // plots.
  const Color colour = Color::palette(petrol ? palette::kLightRed : palette::kGreen);
  const calibration::PlotPoint main = calibration::mainPlotPoint(p.x, p.y);
  const calibration::PlotPoint zoom = calibration::zoomPlotPoint(p.x, p.y);
  d_.form.Picture2.drawPoint(static_cast<int>(main.x), static_cast<int>(round(main.y)), colour,
                             kDot);
  d_.form.Picture8.drawPoint(static_cast<int>(zoom.x), static_cast<int>(round(zoom.y)), colour,
                             kDot);
}

void RoadPage::plotPetrolMap() {
  for (const calibration::MapPoint& p : mapPoints(calibration::MapPair::Petrol)) plot(p, true);
}

std::vector<calibration::MapPoint> RoadPage::mapPoints(calibration::MapPair pair) {
  auto read = files_.read(pair);
  if (const auto* fault = std::get_if<calibration::MapFileFault>(&read)) {
    damagedMap(*fault);
    return {};
  }
  return std::move(std::get<std::vector<calibration::MapPoint>>(read));
}

// Damage is named first; only an undamaged opening that did not open gets the general file-problem
// box.
void RoadPage::mapsOpened(const calibration::MapOpening& opening) {
  if (opening.damage)
    damagedMap(*opening.damage);
  else if (!opening.open)
    fileProblem();
}

void RoadPage::damagedMap(const calibration::MapFileFault& fault) {
  d_.dialogs.messageBox({mapFileFaultText(d_.lang, msg::kRoadMapDamaged, fault), " TAVREN ",
                         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         d_.form.Command1.font().charset});
}

void RoadPage::moveCrossHair(int column, int row) {
  // Line13 is the vertical line at the column and Line14 the horizontal line at the row; both span
  // the plot, with pixels turned into twips.
  d_.form.Line13.setGeometry({column * kTwips, 0, 0, kMainHeight * kTwips});
  d_.form.Line14.setGeometry({0, row * kTwips, kMainWidth * kTwips, 0});
}

void RoadPage::fileProblem() {
  d_.dialogs.messageBox({d_.lang.message(msg::kMapFileProblem), " TAVREN ",
                         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         d_.form.Command1.font().charset});
}

}  // namespace pages
