#include "live/live_cycle.h"

#include <algorithm>

#include "app/prompt.h"
#include "common/numeric.h"
#include "link/frames.h"

namespace live {

namespace {

// Messages of the tasks.
constexpr int kPetrolCheckPrompt = 24;

// Bank buttons of the injection times page: task code and ECU command.
struct BankTask {
  float code;
  std::uint8_t command;
};
constexpr BankTask kBankTasks[] = {{214, 0x0E}, {223, 0x17}, {232, 0x20}, {241, 0x29},
                                   {256, 0x38}, {265, 0x41}, {278, 0x4E}, {287, 0x57}};

}  // namespace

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
  d_.display.show();
  if (!runTasks()) return;
  d_.graphs.draw();
  d_.forms.form1.Timer10.setEnabled(true);
}

bool LiveCycle::runTasks() {
  float& task = d_.shared.TaskCode;
  form::Forms& f = d_.forms;
  LiveState& s = d_.state;
  if (task == 29) {
    s.RecordClock = static_cast<float>(numeric::round(s.RecordClock + 0.2, 1));
    d_.recording.write(s);
  }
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
      f.form2.Label1.setText(d_.lang.message(kPetrolCheckPrompt));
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
  if (task == 115) {
    if (clearFaultList) clearFaultList();
    d_.link.sendInGap(frames::kDeleteFaults);
    task = 0;
    return false;
  }
  if (task == 320) {
    d_.link.sendInGap(frames::ecuCommand(0x14));
    task = 0;
    return false;
  }
  if (!fuelSwitchTasks()) return false;
  if (s.InjTimesPageActive == 1)
    f.form1.Command56.setEnabled(
        std::all_of(s.BankOnGas.begin(), s.BankOnGas.end(), [](auto b) { return b == 0; }));
  if (task == 23) {
    d_.link.send(frames::kStopLive);
    d_.linkState.CommMode = frames::kModeStopped;
    f.form1.Timer21.setEnabled(false);
    d_.loop.doEvents();
    task = 0;
  }
  return injectionTimesTasks();
}

// The fuel switch of the data page, one command per frame:
// petrol 328 -> 327 -> saved (or 23 when the page was left), gas 330 -> 331 -> saved.
bool LiveCycle::fuelSwitchTasks() {
  float& task = d_.shared.TaskCode;
  LiveState& s = d_.state;
  struct Step {
    float code;
    frames::Frame command;
  };
  const Step steps[] = {{327, frames::ecuCommand(0x0A)},
                        {328, frames::kToPetrol},
                        {330, frames::ecuCommand(0x05)},
                        {331, frames::kToGas}};
  for (const Step& step : steps) {
    if (task != step.code) continue;
    float next = d_.shared.SavedTaskCode;
    if (step.code == 327 && s.DiagExitPending == 1) {
      s.DiagExitPending = 0;
      next = 23;
    } else if (step.code == 328) {
      next = 327;
    } else if (step.code == 330) {
      next = 331;
    }
    task = next;
    d_.link.sendInGap(step.command);
    d_.forms.form1.Command54.setEnabled(true);
    return false;
  }
  return true;
}

bool LiveCycle::injectionTimesTasks() {
  float& task = d_.shared.TaskCode;
  if (task == 200) {
    d_.link.sendInGap(frames::ecuCommand(0x00));
    task = 23;
    return false;
  }
  if (task == 220) {
    d_.link.sendInGap(frames::ecuCommand(0x14));
    task = 320;
    return false;
  }
  for (const BankTask& bank : kBankTasks) {
    if (task != bank.code) continue;
    d_.link.sendInGap(frames::ecuCommand(bank.command));
    task = 0;
    return false;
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
