#include "pages/injection_times_page.h"

#include "pages/ecu_read.h"

#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "pages/diagnostic_group.h"

namespace pages {

namespace {

struct BankTasks {
  float toGas, toPetrol;
};
constexpr BankTasks kBankTasks[4] = {{task::kBank1ToGas, task::kBank1ToPetrol},
                                     {task::kBank2ToGas, task::kBank2ToPetrol},
                                     {task::kBank3ToGas, task::kBank3ToPetrol},
                                     {task::kBank4ToGas, task::kBank4ToPetrol}};

}  // namespace

InjectionTimesPage::InjectionTimesPage(InjectionTimesPageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command55.onClick = [this] { opening_.run([this] { open(); }); };
  f.Command56.onClick = [this] { leave(); };
  for (int b = 0; b <= 3; ++b) f.Command64[b].onClick = [this, b] { switchBank(b); };
}

void InjectionTimesPage::leaveAllowed(bool allowed) {
  d_.form.Command56.setEnabled(allowed);
}

void InjectionTimesPage::showReading(const live::LiveReading& r) {
  if (d_.live.InjTimesPageActive != 1) return;
  for (int b = 0; b <= 3; ++b) {
    const bool gas = r.bankOnGas(b);
    d_.form.Command64[b].setBackPalette(gas ? form::palette::kLightGreen
                                            : form::palette::kLightRed);
    d_.form.Command64[b].setText(d_.lang.message(gas ? msg::kOnGas : msg::kOnPetrol));
  }
}

void InjectionTimesPage::linkLost() {
  if (d_.live.InjTimesPageActive == 1) d_.form.Command56.setEnabled(true);
}

void InjectionTimesPage::open() {
  form::Form1& f = d_.form;
  d_.live.FrameCounter = 0;
  if (!readOnce(d_.shell, d_.transfers, d_.settings)) return;
  d_.live.FrameCounter = 0;
  d_.decoders.tkonvert();
  d_.live.InjTimesPageActive = 1;
  f.Frame4.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : diagnosticButtons(f)) c->setVisible(false);
  d_.shared.TaskCode = task::kNone;
  // Only a stream started here enters the ECU's test mode.
  if (d_.linkState.CommMode == frames::kModeLive) return;
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  d_.shared.TaskCode = task::kInjTimesEnter;
  d_.loop.doEvents();
}

void InjectionTimesPage::switchBank(int bank) {
  float& code = d_.shared.TaskCode;
  // The test mode is still being entered: a bank command now would be lost.
  if (code == task::kInjTimesEnter || code == task::kInjTimesEnterSecond) return;
  const bool onPetrol =
      d_.form.Command64[bank].backColor() == form::Color::palette(form::palette::kLightRed);
  code = onPetrol ? kBankTasks[bank].toGas : kBankTasks[bank].toPetrol;
}

void InjectionTimesPage::leave() {
  form::Form1& f = d_.form;
  f.Frame4.setVisible(false);
  // The test mode ends and the stream stops before the page buttons come
  // back: a page opened meanwhile would take the task slot and leave the
  // car in the test mode. The page counts as open until then, so that the
  // exit button ends the test mode too.
  // The car must not be left in the test mode without a word.
  if (!d_.streamStop.leave(task::kInjTimesLeave, {frames::ecuCommand(0x00)}))
    d_.dialogs.messageBox({d_.lang.message(msg::kInjTestEndNotSent), " TAVREN ",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                           f.Combo1.font().charset});
  d_.live.InjTimesPageActive = 0;
  form::menuac(f, d_.loop);
  for (form::Control* c : diagnosticButtonsAfterLeaving(f)) c->setVisible(true);
}

}  // namespace pages
