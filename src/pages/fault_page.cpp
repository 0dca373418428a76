#include "pages/fault_page.h"

#include "pages/ecu_read.h"

#include "common/task_codes.h"
#include "config/config_codecs.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "tools/fault_list.h"

namespace pages {

namespace {
// Frames after a deletion in which the ECU must show that no fault is left.
constexpr int kClearFrames = 10;
}  // namespace

FaultPage::FaultPage(FaultPageDeps deps) : d_(deps) {
  d_.form.Command71.onClick = [this] { opening_.run([this] { open(); }); };
  d_.window.Command1.onClick = [this] { requestClear(); };
  d_.window.Command2.onClick = [this] { d_.window.setVisible(false); };
  // The window takes no input while the main window waits for an operation.
  d_.form.addObserver([this](form::Control& c, form::Property p) {
    if (&c == &d_.form && p == form::Property::Enabled) d_.window.setEnabled(d_.form.enabled());
  });
}

void FaultPage::open() {
  d_.live.FrameCounter = 0;
  if (!checkAndRead(d_.shell, d_.transfers)) return;
  d_.settings.ConfigLoaded = 1;
  d_.live.FrameCounter = 0;
  d_.decoders.tkonvert();
  // The live cycle keeps running while the window is open: it carries out
  // a later deletion.
  d_.shared.TaskCode = task::kNone;
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  d_.live.FrameCounter = 0;
  d_.loop.doEvents();
  d_.window.setVisible(true);
  list();
  d_.loop.doEvents();
}

// Each reading replaces the list: the same fault twice would read as two.
void FaultPage::list() {
  // The list's own lines are in the language's character set; the fault
  // texts of every language but Turkish are plain letters.
  form::Font font = d_.window.List1.font();
  font.charset = d_.form.Command1.font().charset;
  d_.window.List1.setFont(font);
  d_.window.List1.clearItems();
  d_.service.FaultClearUnconfirmed = 0;
  d_.window.setText("");
  for (int fault : tools::setFaults(d_.shared.DataTable, d_.config.ConfigBlock[config::FaultMode]))
    d_.window.List1.addItem(tools::faultText(d_.lang, fault));
  sayWhenEmpty();
}

// An empty list could read as a list not yet filled: it says so.
void FaultPage::sayWhenEmpty() {
  if (d_.window.List1.items().empty())
    d_.window.List1.addItem(d_.lang.message(msg::kFaultsClearConfirmed));
}

void FaultPage::requestClear() {
  if (d_.shared.TaskCode != task::kNone || d_.linkState.CommMode != frames::kModeLive) return;
  d_.shared.TaskCode = task::kDeleteFaults;
}

void FaultPage::clearFaultList() {
  listedBeforeClear_.clear();
  for (const std::string& line : d_.window.List1.items())
    if (line != d_.lang.message(msg::kFaultsClearConfirmed)) listedBeforeClear_.push_back(line);
  framesSinceClear_ = 0;
  d_.window.List1.clearItems();
  d_.service.FaultClearUnconfirmed = 1;
  d_.window.setText(d_.lang.message(msg::kFaultsClearPending));
}

// The ECU's own fault flag says whether the deletion took: the list says
// either that none is stored or which are still stored.
void FaultPage::showReading(const live::LiveReading& r) {
  if (d_.service.FaultClearUnconfirmed != 1) return;
  form::ListBox& list = d_.window.List1;
  if (!r.faultsStored()) {
    d_.service.FaultClearUnconfirmed = 0;
    d_.window.setText(d_.lang.message(msg::kFaultsClearConfirmed));
    list.clearItems();
    sayWhenEmpty();
    return;
  }
  // Still unconfirmed: a late clearing is taken when its frame comes.
  if (++framesSinceClear_ != kClearFrames) return;
  d_.window.setText(d_.lang.message(msg::kFaultsStillStored));
  list.clearItems();
  list.addItem(d_.lang.message(msg::kFaultsStillStored) + " " +
               std::to_string(listedBeforeClear_.size()));
  for (const std::string& line : listedBeforeClear_) list.addItem(line);
}

}  // namespace pages
