/*
 * Runs the data page. Command16 opens it through the opening guard: one ECU read, decoding, graph
 * setup and the live stream started; the live cycle then reports through showReading,
 * fuelSwitchSent, linkLost and linkBack. Recording stops the stream, asks for a .dta file, starts
 * live::Recording and restarts the stream, and the REC mark follows each reading until the
 * recording ends. Requests reach the link side through the shared task code, and leaving goes
 * through the stream stop, switching back to petrol first unless the last frame said petrol.
 */
#include "pages/data_page.h"

#include "pages/ecu_read.h"

#include <array>

#include <filesystem>
#include "common/codepage.h"

#include "common/numeric.h"
#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "pages/diagnostic_group.h"

namespace pages {

DataPage::DataPage(DataPageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command16.onClick = [this] { opening_.run([this] { open(); }); };
  f.Command67.onClick = [this] { startRecording(); };
  f.Command54.onClick = [this] { switchFuel(); };
  f.CommandStopRecording.onClick = [this] { stopRecording(); };
  f.Command58.onClick = [this] { leave(); };
  // Only the Text6 indices that exist get a double click, each toggling the graph of its own
  // index.
  for (int i = 0; i <= 16; ++i)
    if (f.Text6.has(i)) f.Text6[i].onDblClick = [this, i] { d_.graphs.toggle(i); };
}

void DataPage::startStream() {
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
}

void DataPage::open() {
  form::Form1& f = d_.form;
  d_.state.FrameCounter = 0;
  // A failed read returns before the page is shown or the stream is started.
  if (!readOnce(d_.shell, d_.transfers, d_.settings)) return;
  d_.state.FrameCounter = 0;
  d_.decoders.tkonvert();
  d_.graphs.setEmptyHint(d_.lang.message(msg::kGraphHint), f.Command58.font().charset);
  d_.graphs.showUnits(f.Command58.font().charset);
  f.Frame12.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : diagnosticButtons(f)) c->setVisible(false);
  d_.shared.TaskCode = task::kNone;
  startStream();
  d_.state.FrameCounter = 0;
  d_.loop.doEvents();
}

void DataPage::startRecording() {
  SharedState& shared = d_.shared;
  const LinkState& link = d_.linkState;
  shared.TaskCode = task::kStopStream;
  // A stream that is not running has nothing left to stop.
  d_.loop.waitWhile(
      [&] { return shared.TaskCode == task::kStopStream && link.CommMode == frames::kModeLive; });
  // The dialog opens in the user files folder with no name filled in and the .dta filter.
  const auto file =
      d_.dialogs.saveFile({"", d_.files.userFilesDir.string(), "*.dta (*.dta)", "dta"});
  // A stop that was not needed (the stream had already stopped) must not
  // stop the stream restarted below.
  if (shared.TaskCode == task::kStopStream) shared.TaskCode = task::kNone;
  // A cancelled dialog or an empty name records nothing, but the stream is still restarted below.
  if (file && !file->empty()) {
    if (d_.recording.start(*file)) {
      d_.loop.doEvents();
      d_.state.RecordClock = 0;
      shared.TaskCode = task::kRecord;
      // Only the file name, not its folder, goes into the REC mark.
      recordingName_ = std::filesystem::path(*file).filename().string();
      showRecording(true);
    } else {
      recordingFailed();
    }
  }
  startStream();
}

void DataPage::recordingFailed() {
  const live::Recording& r = d_.recording;
  const int charset = d_.form.Command67.font().charset;
  // The path and the problem text are converted from UTF-8 to the button's charset before being
  // shown.
  d_.dialogs.messageBox({d_.lang.message(msg::kRecordingStopped) + "\n" +
                             lang::fromUtf8(r.path().string() + "\n" + r.problem(), charset),
                         " TAVREN ", platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         charset});
  showRecording(false);
}

void DataPage::stopRecording() {
  if (!d_.recording.close()) recordingFailed();
  // The task is cleared only while it is still kRecord, so a request set meanwhile, such as a fuel
  // switch, stays.
  if (d_.shared.TaskCode == task::kRecord) d_.shared.TaskCode = task::kNone;
  showRecording(false);
}

void DataPage::showRecording(bool running) {
  form::Form1& f = d_.form;
  f.Command67.setVisible(!running);
  f.CommandStopRecording.setText(d_.lang.message(msg::kStopRecording));
  f.CommandStopRecording.setVisible(running);
  f.LabelRecording.setVisible(running);
  showRecordingMark();
}

void DataPage::showReading(const live::LiveReading& r) {
  statusOnPetrol_ = r.StatusBits[2] == 1;
  fuelOnPetrol_ = r.OnPetrol;
  showRecordingMark();
}

void DataPage::showRecordingMark() {
  form::Form1& f = d_.form;
  if (!f.LabelRecording.visible()) return;
  // A recording that ended by itself (its file failed) takes its mark along.
  if (!d_.recording.active()) {
    showRecording(false);
    return;
  }
  // A recording to run1.dta at 12.34 s shows as "REC run1.dta  12.3 s".
  f.LabelRecording.setText("REC " + recordingName_ + "  " +
                           numeric::plainStr(numeric::round(d_.state.RecordClock, 1)) + " s");
}

void DataPage::switchFuel() {
  form::CommandButton& button = d_.form.Command54;
  button.setEnabled(false);
  SharedState& shared = d_.shared;
  shared.SavedTaskCode = static_cast<std::uint8_t>(shared.TaskCode);
  // The fuel named by the last frame picks the direction, and the button stays disabled until
  // fuelSwitchSent.
  shared.TaskCode = fuelOnPetrol_ ? task::kFuelToGas : task::kFuelToPetrol;
}

void DataPage::fuelSwitchSent() {
  d_.form.Command54.setEnabled(true);
}

void DataPage::linkLost() {
  d_.form.Command54.setEnabled(false);
}

void DataPage::linkBack() {
  const float code = d_.shared.TaskCode;
  // While any of the four fuel switch steps is pending, the button stays grey until fuelSwitchSent
  // enables it.
  const bool switching = code == task::kFuelToGas || code == task::kFuelGasSecond ||
                         code == task::kFuelToPetrol || code == task::kFuelPetrolSecond;
  if (!switching) d_.form.Command54.setEnabled(true);
}

void DataPage::leave() {
  form::Form1& f = d_.form;
  if (!d_.recording.close()) recordingFailed();
  showRecording(false);
  f.Frame12.setVisible(false);
  // The stream stops (back to petrol first, the last step of that switch
  // stopping it) before the page buttons come back, so that no page opened
  // meanwhile takes the task slot.
  const bool onPetrol = statusOnPetrol_;
  // DiagExitPending is 1 only while leaving has to switch back to petrol, and is cleared once the
  // stream stop returns.
  d_.state.DiagExitPending = onPetrol ? 0 : 1;
  d_.streamStop.leave(onPetrol ? task::kStopStream : task::kFuelToPetrol);
  d_.state.DiagExitPending = 0;
  form::menuac(f, d_.loop);
  for (form::Control* c : diagnosticButtons(f)) c->setVisible(true);
}

}  // namespace pages
