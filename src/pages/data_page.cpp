#include "pages/data_page.h"

#include "pages/ecu_read.h"

#include <array>

#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "link/frames.h"
#include "pages/diagnostic_group.h"

namespace pages {

DataPage::DataPage(DataPageDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  f.Command16.onClick = [this] { opening_.run([this] { open(); }); };
  f.Command67.onClick = [this] { startRecording(); };
  f.Command54.onClick = [this] { switchFuel(); };
  f.Command58.onClick = [this] { leave(); };
  for (int i = 0; i <= 16; ++i)
    if (f.Text6.has(i)) f.Text6[i].onDblClick = [this, i] { d_.graphs.toggle(i); };
}

void DataPage::startStream() {
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
}

void DataPage::open() {
  form::Form1& f = d_.forms.form1;
  d_.state.FrameCounter = 0;
  if (!readOnce(d_.shell, d_.transfers, d_.settings)) return;
  d_.state.FrameCounter = 0;
  d_.decoders.tkonvert();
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
  const auto file =
      d_.dialogs.saveFile({"", d_.files.userFilesDir.string(), "*.dta (*.dta)", "dta"});
  // A stop that was not needed (the stream had already stopped) must not
  // stop the stream restarted below.
  if (shared.TaskCode == task::kStopStream) shared.TaskCode = task::kNone;
  if (file && !file->empty() && d_.recording.start(*file)) {
    d_.loop.doEvents();
    d_.state.RecordClock = 0;
    shared.TaskCode = task::kRecord;
  }
  startStream();
}

void DataPage::switchFuel() {
  form::CommandButton& button = d_.forms.form1.Command54;
  button.setEnabled(false);
  SharedState& shared = d_.shared;
  shared.SavedTaskCode = static_cast<std::uint8_t>(shared.TaskCode);
  const bool onPetrol = button.backColor() == form::Color::palette(form::palette::kLightRed);
  shared.TaskCode = onPetrol ? task::kFuelToGas : task::kFuelToPetrol;
}

void DataPage::fuelSwitchSent() {
  d_.forms.form1.Command54.setEnabled(true);
}

void DataPage::leave() {
  form::Form1& f = d_.forms.form1;
  d_.recording.close();
  f.Frame12.setVisible(false);
  // The stream stops (back to petrol first, the last step of that switch
  // stopping it) before the page buttons come back, so that no page opened
  // meanwhile takes the task slot.
  const bool onPetrol = d_.state.StatusBits[2] == 1;
  d_.state.DiagExitPending = onPetrol ? 0 : 1;
  d_.streamStop.leave(onPetrol ? task::kStopStream : task::kFuelToPetrol);
  d_.state.DiagExitPending = 0;
  form::menuac(f, d_.loop);
  for (form::Control* c : diagnosticButtons(f)) c->setVisible(true);
}

}  // namespace pages
