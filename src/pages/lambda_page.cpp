/*
 * Runs the lambda page. Opening it loads the blocks if needed, decodes the flags, resets the
 * calibration state and starts the live stream. Option groups and buttons then change the
 * connection, RPM signal and RPM scaling flags, each marking settings changed and encoding again
 * through konvert. The OEM calibration takes three presses of Command37, tracked in LambdaCalStep:
 * step 0 checks the pressures and writes neutral lambda words to the ECU, step 1 takes the idle
 * reading, and step 2 takes the stop reading and computes the gain and offset words. While an OEM
 * calibration is pending, the ways out of the page stay disabled.
 */
#include "pages/lambda_page.h"

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "common/task_codes.h"
#include "config/lambda_options.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "link/transfer_outcome.h"
#include "pages/option_group.h"

namespace pages {

using namespace config;
using namespace form::palette;

namespace {

// Shown in the idle and stop reading labels until a reading is taken.
const std::string kNoReading = "--------";
// The gain word for no correction. It is written with a zero offset before the readings and put
// back into the values on failure.
constexpr double kNeutralGain = 16384;

// Reads the scaling from the config block's OptionBitsC word itself, not from OptionFlags2.
RpmScaling scalingInBlock(const ConfigState& c) {
  return rpmScaling(unpackBits(c.ConfigBlock[OptionBitsC]));
}

}  // namespace

LambdaPage::LambdaPage(LambdaPageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  // The page button hides the wizard's buttons before opening the page, both run inside opening_.
  f.Command15.onClick = [this] {
    opening_.run([this] {
      d_.entry.hideWizardButtons();
      lamba();
    });
  };
  bindOptionGroup(f.Option8, {0, 1, 2}, [this](int i) { chooseConnection(i); });
  bindOptionGroup(f.Option12, {0, 1}, [this](int i) { chooseRpmSignal(i); });
  // Command53[0] doubles the scaling and Command53[1] halves it.
  for (int b = 0; b <= 1; ++b) f.Command53[b].onClick = [this, b] { scaleRpm(b); };
  f.Command37.onClick = [this] { calibrate(); };
}

void LambdaPage::lamba() {
  form::Form1& f = d_.form;
  // With no config loaded, the blocks are read first and a failed read leaves the page closed.
  // Option8[2] is enabled only after such a load succeeds.
  if (d_.settings.ConfigLoaded == 0) {
    if (!d_.entry.loadBlocks()) return;
    f.Option8[2].setEnabled(true);
  }
  // The options below follow the flags of the block as it stands now.
  d_.decoders.tkonvert();
  f.Label15[5].setText(kNoReading);
  f.Label15[6].setText(kNoReading);
  f.Label15[0].setText(" ");
  // Opening always drops any calibration under way and the pending OEM lock.
  d_.lambda.LambdaCalStep = 0;
  d_.lambda.OemCalibrationPending = 0;
  f.Command37.setText(d_.lang.CalibrateText);
  for (form::TextBox* box : {&f.Text12[4], &f.Text12[5]}) box->setBackPalette(kWhite);
  refreshRpmScale();
  startStream();
  showConnection();
  d_.entry.showPage({&f.Frame3, &f.Frame14});
}

void LambdaPage::startStream() {
  // Clears the tick flag and the task code before asking for the live stream, then restarts the
  // frame count.
  d_.app.TickFlag = 0;
  d_.shared.TaskCode = task::kNone;
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  d_.live.FrameCounter = 0;
}

void LambdaPage::showConnection() {
  form::Form1& f = d_.form;
  // While this flag is 1, chooseConnection and chooseRpmSignal return at once, so checking the
  // options from the flags here does not write the flags back.
  d_.settings.SuppressComboEvents = 1;
  f.Option12[rpmSignalOption(d_.config.OptionFlags2)].setChecked(true);
  const LambdaConnection c = lambdaConnection(d_.config.OptionFlags);
  // The connection's enum value is its option index in Option8.
  f.Option8[static_cast<int>(c)].setChecked(true);
  enableOemInputs(c == LambdaConnection::Oem);
  d_.settings.SuppressComboEvents = 0;
}

void LambdaPage::enableOemInputs(bool on) {
  form::Form1& f = d_.form;
  for (int i = 2; i <= 9; ++i) f.Label15[i].setEnabled(on);
  for (int i = 3; i <= 5; ++i) f.Text12[i].setEnabled(on);
  f.Command37.setEnabled(on);
}

std::array<form::CommandButton*, 3> LambdaPage::waysOut() {
  form::Form1& f = d_.form;
  return {&f.Command68[0], &f.Command68[1], &f.Command23};
}

void LambdaPage::allowLeaving(bool allowed) {
  for (form::CommandButton* b : waysOut()) b->setEnabled(allowed);
}

void LambdaPage::status(int message, int palette) {
  form::Label& line = d_.form.Label15[0];
  line.setForePalette(palette);
  line.setText(d_.lang.message(message));
  line.setVisible(true);
}

void LambdaPage::chooseConnection(int option) {
  if (d_.settings.SuppressComboEvents == 1) return;
  form::Form1& f = d_.form;
  const auto c = static_cast<LambdaConnection>(option);
  selectLambdaConnection(d_.config.OptionFlags, c);
  d_.settings.SettingsChanged = 1;
  d_.decoders.konvert();
  // A calibration under way belongs to the option it started with.
  d_.lambda.LambdaCalStep = 0;
  f.Command37.setText(d_.lang.CalibrateText);
  const bool oem = c == LambdaConnection::Oem;
  enableOemInputs(oem);
  // Choosing OEM sets the pending flag and locks the ways out until a calibration succeeds; any
  // other choice unlocks them.
  d_.lambda.OemCalibrationPending = oem ? 1 : 0;
  allowLeaving(!oem);
  if (oem) {
    f.Label15[5].setText(kNoReading);
    f.Label15[6].setText(kNoReading);
    f.Label15[0].setForePalette(kBlack);
    f.Label15[0].setText(" ");
  }
}

void LambdaPage::chooseRpmSignal(int option) {
  if (d_.settings.SuppressComboEvents == 1) return;
  selectRpmSignalOption(d_.config.OptionFlags2, option);
  d_.settings.SettingsChanged = 1;
  d_.decoders.konvert();
}

void LambdaPage::scaleRpm(int button) {
  // Marked as used even when pressedScaling gives nothing and the flags stay unchanged.
  d_.lambda.RpmScaleUsed = 1;
  const auto next = pressedScaling(rpmScaling(d_.config.OptionFlags2),
                                   button == 0 ? ScalingButton::Double : ScalingButton::Halve);
  if (!next) return;
  setRpmScaling(d_.config.OptionFlags2, *next);
  d_.settings.SettingsChanged = 1;
  d_.decoders.konvert();
  refreshRpmScale();
}

void LambdaPage::refreshRpmScale() {
  d_.lambda.RpmScale =
      static_cast<float>(rpmScale(scalingInBlock(d_.config), d_.lambda.EcuRpmScaling));
}

void LambdaPage::ecuBlocksKnown() {
  d_.lambda.EcuRpmScaling = scalingInBlock(d_.config);
  refreshRpmScale();
}

void LambdaPage::calibrate() {
  // Every press marks the settings changed, whether or not its step succeeds.
  d_.settings.SettingsChanged = 1;
  // Step 0 starts the calibration, step 1 takes the idle reading, and any higher step takes the
  // stop reading.
  switch (d_.lambda.LambdaCalStep) {
    case 0:
      startCalibration();
      return;
    case 1:
      takeIdleReading();
      return;
    default:
      takeStopReading();
      return;
  }
}

OemPressureCheck LambdaPage::markPressures() {
  form::Form1& f = d_.form;
  // Text12[5] holds the idle pressure and Text12[4] the stop pressure. Only the box named by the
  // result turns light red; the other goes back to white.
  const OemPressureCheck check =
      checkOemPressures(numeric::val(f.Text12[5].text()), numeric::val(f.Text12[4].text()));
  f.Text12[5].setBackPalette(check == OemPressureCheck::IdleOutOfRange ? kLightRed : kWhite);
  f.Text12[4].setBackPalette(check == OemPressureCheck::StopOutOfRange ? kLightRed : kWhite);
  return check;
}

bool LambdaPage::pressuresPass() {
  return markPressures() == OemPressureCheck::Ok;
}

void LambdaPage::startCalibration() {
  form::Form1& f = d_.form;
  // Typed pressures that cannot calibrate need no write to the ECU.
  if (!pressuresPass()) return;
  // The step waits and writes to the ECU: nothing may lead off the page
  // meanwhile, and the ways out come back as they were when it ends.
  std::array<bool, 3> enabled{};
  // Each button's state is saved, so a way out that was disabled before the step is still disabled
  // after it.
  for (std::size_t i = 0; i < enabled.size(); ++i) enabled[i] = waysOut()[i]->enabled();
  allowLeaving(false);
  f.Command37.setEnabled(false);
  d_.shared.TaskCode = task::kLambdaCalibrating;
  d_.transfers.waitMs(1500);
  bool written = false;
  // When benzkontrol returns false nothing is written, and the step ends with the not-written
  // status.
  if (d_.shell.benzkontrol()) {
    // The readings are taken without any correction of the ECU's own.
    SharedState& s = d_.shared;
    s.DataTable[data_table::LambdaGainWord] = kNeutralGain;
    s.DataTable[data_table::LambdaOffsetWord] = 0;
    data_table::putDetectionValues(d_.values, s.DataTable);
    // Only a Done outcome counts as written.
    written = d_.transfers.ecuyaz(restore::Reason::Lambda) == TransferOutcome::Done;
  }
  // The live stream is asked for three times, 250 ms apart, whether or not the write went through.
  for (int i = 0; i < 3; ++i) {
    startStream();
    d_.transfers.waitMs(250);
  }
  f.Command37.setEnabled(true);
  for (std::size_t i = 0; i < enabled.size(); ++i) waysOut()[i]->setEnabled(enabled[i]);
  if (!written) {
    status(msg::kLambdaNotWritten, kLightRed);
    return;
  }
  // The pressures are checked again after the write. A failure here leaves step 0 in place with
  // the failing box marked.
  if (!pressuresPass()) return;
  f.Label15[5].setText(kNoReading);
  f.Label15[6].setText(kNoReading);
  // Command23 stays disabled through the readings, while the wizard's buttons keep the state
  // restored above.
  f.Command23.setEnabled(false);
  f.Command37.setText(d_.lang.StartText);
  status(msg::kStepReset, kBlack);
  d_.lambda.LambdaCalStep = 1;
}

void LambdaPage::takeIdleReading() {
  form::Form1& f = d_.form;
  if (!pressuresPass()) {
    calibrationFailed(msg::kLambdaPressuresOutOfRange);
    return;
  }
  // The idle reading is the latest raw MAP value from the stream, kept until the stop press.
  d_.lambda.OemMapIdleRaw = d_.lambda.OemMapRaw;
  f.Label15[5].setText(numeric::plainStr(d_.lambda.OemSensorMv));
  status(msg::kLambdaCalibration68, kBlack);
  d_.lambda.LambdaCalStep = 2;
}

void LambdaPage::takeStopReading() {
  form::Form1& f = d_.form;
  LambdaState& l = d_.lambda;
  l.OemMapStopRaw = l.OemMapRaw;
  f.Label15[6].setText(numeric::plainStr(l.OemSensorMv));
  f.Command37.setText(d_.lang.CalibrateText);
  // Here the boxes are only marked, not required to pass: oemCalibration judges the pressures and
  // both readings together and names any fault.
  markPressures();
  const OemCalibration cal =
      oemCalibration(numeric::val(f.Text12[5].text()), numeric::val(f.Text12[4].text()),
                     l.OemMapIdleRaw, l.OemMapStopRaw);
  if (cal.fault != OemCalibrationFault::None) {
    calibrationFailed(cal.messageEntry());
    return;
  }
  d_.values.LambdaGainWord = cal.gainWord;
  d_.values.LambdaOffsetWord = cal.offsetWord;
  // The computed words go both into the values and into the shared data table.
  d_.shared.DataTable[data_table::LambdaGainWord] = cal.gainWord;
  d_.shared.DataTable[data_table::LambdaOffsetWord] = cal.offsetWord;
  status(cal.messageEntry(), kBlack);
  // Clears the raw reading and the pending flag. Command37 stays disabled until showConnection or
  // a connection choice enables the OEM inputs again.
  l.OemMapRaw = 0;
  l.OemCalibrationPending = 0;
  allowLeaving(true);
  l.LambdaCalStep = 0;
  f.Command37.setEnabled(false);
}

void LambdaPage::calibrationFailed(int message) {
  LambdaState& l = d_.lambda;
  status(message, kLightRed);
  l.OemMapRaw = 0;
  // The neutral words go into the values only; the shared data table is not touched here.
  d_.values.LambdaGainWord = kNeutralGain;
  d_.values.LambdaOffsetWord = 0;
  l.LambdaCalStep = 0;
  d_.form.Command37.setText(d_.lang.CalibrateText);
  // Only a fresh choice of "OEM" keeps the page closed until it is calibrated.
  allowLeaving(l.OemCalibrationPending == 0);
}

}  // namespace pages
