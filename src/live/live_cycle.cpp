#include "live/live_cycle.h"

#include <algorithm>

#include "form/prompt.h"
#include "common/numeric.h"
#include "link/frames.h"

namespace live {

namespace {

// Messages of the tasks.
constexpr int kPetrolCheckPrompt = 24;

// Tested before the fuel switch: delete the faults, the injection times
// page's second test-mode command.
constexpr SendTask kEarlyTasks[] = {{115, frames::kDeleteFaults, 0},
                                    {320, frames::ecuCommand(0x14), 0}};
// Tested after the stop: the injection times page's exit and entry, and its
// bank buttons.
constexpr SendTask kLateTasks[] = {
    {200, frames::ecuCommand(0x00), 23}, {220, frames::ecuCommand(0x14), 320},
    {214, frames::ecuCommand(0x0E), 0},  {223, frames::ecuCommand(0x17), 0},
    {232, frames::ecuCommand(0x20), 0},  {241, frames::ecuCommand(0x29), 0},
    {256, frames::ecuCommand(0x38), 0},  {265, frames::ecuCommand(0x41), 0},
    {278, frames::ecuCommand(0x4E), 0},  {287, frames::ecuCommand(0x57), 0}};

}  // namespace

LiveCycle::LiveCycle(LiveCycleDeps deps) : d_(deps) {
  d_.forms.form1.Timer10.setOneShotHandler([this] { keepAliveTick(); });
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
  if (task == 115 && clearFaultList) clearFaultList();
  if (!sendTasks(kEarlyTasks)) return false;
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
  return sendTasks(kLateTasks);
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

bool LiveCycle::sendTasks(std::span<const SendTask> tasks) {
  float& task = d_.shared.TaskCode;
  for (const SendTask& t : tasks) {
    if (task != t.code) continue;
    task = t.next;
    d_.link.sendInGap(t.command);
    return false;
  }
  return true;
}

void LiveCycle::keepAliveTick() {
  LiveState& s = d_.state;
  ++s.FrameCounter;
  if (s.FrameCounter >= 6) {
    s.FrameCounter = 0;
    d_.link.sendThenGap(frames::kKeepAlive);
  }
}

}  // namespace live
