#include "live/live_cycle.h"

#include "app/prompt.h"
#include "link/frames.h"

namespace live {

LiveCycle::LiveCycle(LiveCycleDeps deps) : d_(deps) {
  d_.forms.form1.Timer10.onTick = [this] { keepAliveTick(); };
}

void LiveCycle::calcul() {
  if (d_.linkState.CommMode != frames::kModeLive) return;
  LiveState& s = d_.state;
  ++s.FrameCounter;
  if (d_.shared.TaskCode != 23 && s.FrameCounter > 6) {
    s.FrameCounter = 0;
    d_.link.sendInGap(frames::kKeepAlive);
  }
  if (!runTasks()) return;
  d_.forms.form1.Timer10.setEnabled(true);
}

bool LiveCycle::runTasks() {
  float& task = d_.shared.TaskCode;
  form::Forms& f = d_.forms;
  if (task == 22) {
    d_.link.sendInGap(frames::kStopLive);
    f.form1.Timer21.setEnabled(false);
    f.form1.Timer18.setEnabled(true);
    app::hidePrompt(f);
    d_.loop.doEvents();
    task = 0;
  }
  if (task == 21) {
    if (statusBit(2)) {
      f.form2.Label1.setText(d_.lang.message(24));
      app::showPrompt(f);
      d_.link.sendInGap(frames::kPetrolCheck);
      d_.loop.doEvents();
    } else {
      task = 75;
    }
  }
  if (task == 75) {
    task = 22;
    if (statusBit(7)) {
      d_.link.sendInGap(frames::kToPetrol);
      return false;
    }
  }
  if (task == 23) {
    d_.link.send(frames::kStopLive);
    d_.linkState.CommMode = frames::kModeStopped;
    f.form1.Timer21.setEnabled(false);
    d_.loop.doEvents();
    task = 0;
  }
  return true;
}

void LiveCycle::keepAliveTick() {
  form::Form1& f = d_.forms.form1;
  f.Timer10.setEnabled(false);
  LiveState& s = d_.state;
  ++s.FrameCounter;
  if (s.FrameCounter >= 6) {
    s.FrameCounter = 0;
    d_.link.sendThenGap(frames::kKeepAlive);
  }
}

}  // namespace live
