#include "live/live_cycle.h"

#include <algorithm>
#include <array>

#include "common/numeric.h"
#include "common/task_codes.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace live {

namespace {

// Tested before the fuel switch: delete the faults, the injection times
// page's second test-mode command.
constexpr SendTask kEarlyTasks[] = {
    {task::kDeleteFaults, frames::kDeleteFaults, task::kNone},
    {task::kInjTimesEnterSecond, frames::ecuCommand(0x14), task::kNone}};
// Tested after the stop: the injection times page's exit and entry, and its
// bank buttons.
constexpr SendTask kLateTasks[] = {
    {task::kInjTimesLeave, frames::ecuCommand(0x00), task::kStopStream},
    {task::kInjTimesEnter, frames::ecuCommand(0x14), task::kInjTimesEnterSecond},
    {task::kBank1ToGas, frames::ecuCommand(0x0E), task::kNone},
    {task::kBank2ToGas, frames::ecuCommand(0x17), task::kNone},
    {task::kBank2ToPetrol, frames::ecuCommand(0x20), task::kNone},
    {task::kBank1ToPetrol, frames::ecuCommand(0x29), task::kNone},
    {task::kBank3ToGas, frames::ecuCommand(0x38), task::kNone},
    {task::kBank3ToPetrol, frames::ecuCommand(0x41), task::kNone},
    {task::kBank4ToGas, frames::ecuCommand(0x4E), task::kNone},
    {task::kBank4ToPetrol, frames::ecuCommand(0x57), task::kNone}};

constexpr std::array<int, 4> kBanks{0, 1, 2, 3};

void raise(const std::function<void()>& event) {
  if (event) event();
}

}  // namespace

LiveCycle::LiveCycle(LiveCycleDeps deps) : d_(deps) {
  d_.form.Timer10.setOneShotHandler([this] { keepAliveTick(); });
}

void LiveCycle::calcul() {
  if (d_.linkState.CommMode != frames::kModeLive) return;
  LiveState& s = d_.state;
  ++s.FrameCounter;
  if (d_.shared.TaskCode != task::kStopStream && s.FrameCounter > 6) {
    s.FrameCounter = 0;
    // Every frame this cycle sends goes inside the stream: one that does not
    // go out means the port or adapter is gone, no further frame comes, and
    // the watchdog reports the link lost.
    (void)d_.link.sendInGap(frames::kKeepAlive);
  }
  const LiveReading reading = showFrame();
  if (!runTasks(reading)) return;
  for (std::size_t i = 0; i < views_.size(); ++i) views_[i]->frameDone(reading);
  armKeepAlive();
}

LiveReading LiveCycle::showFrame() {
  const LiveContext context{.speedSignalWired = d_.config.OptionFlags2[1] == 1,
                            .rpmScale = d_.lambda.RpmScaleUsed == 1
                                            ? std::optional<double>(d_.lambda.RpmScale)
                                            : std::nullopt,
                            .petrolWord = d_.lang.message(msg::kOnPetrol),
                            .gasWord = d_.lang.message(msg::kOnGas)};
  LiveReading reading = decodeLive(d_.frame, context);
  carryOver(reading, d_.state);
  // By position: a view lets events run, and a command may add or remove
  // its view meanwhile; the list must not move under a running loop.
  for (std::size_t i = 0; i < views_.size(); ++i) views_[i]->showReading(reading);
  return reading;
}

void LiveCycle::addView(LiveView& view) {
  views_.push_back(&view);
}

void LiveCycle::removeView(LiveView& view) {
  std::erase(views_, &view);
}

void LiveCycle::armKeepAlive() {
  d_.form.Timer10.setEnabled(true);
}

bool LiveCycle::runTasks(const LiveReading& reading) {
  float& code = d_.shared.TaskCode;
  LiveState& s = d_.state;
  if (code == task::kRecord) {
    s.RecordClock = static_cast<float>(numeric::round(s.RecordClock + kRecordFrameSeconds, 1));
    if (!d_.recording.write(s.RecordClock, reading)) {
      // The stream goes on without recording; the data page says so.
      code = task::kNone;
      raise(recordingFailed);
    }
  }
  if (code == task::kPetrolCheckStop) {
    (void)d_.link.sendInGap(frames::kStopLive);
    d_.watchdog.stop();
    raise(petrolCheckDone);
    d_.loop.doEvents();
    code = task::kNone;
  }
  if (code == task::kPetrolCheck) {
    if (reading.StatusBits[2] == 1) {
      raise(petrolCheckWaiting);
      (void)d_.link.sendInGap(frames::kPetrolCheck);
      d_.loop.doEvents();
    } else {
      code = task::kPetrolCheckToPetrol;
    }
  }
  if (code == task::kPetrolCheckToPetrol) {
    code = task::kPetrolCheckStop;
    if (reading.StatusBits[7] == 1) {
      (void)d_.link.sendInGap(frames::kToPetrol);
      return false;
    }
  }
  if (code == task::kDeleteFaults) raise(clearFaultList);
  if (!sendTasks(kEarlyTasks)) return false;
  if (!fuelSwitchTasks()) return false;
  if (s.InjTimesPageActive == 1 && injTimesLeaveAllowed)
    injTimesLeaveAllowed(
        std::none_of(kBanks.begin(), kBanks.end(), [&](int b) { return reading.bankOnGas(b); }));
  if (code == task::kStopStream) {
    (void)d_.link.send(frames::kStopLive);
    d_.linkState.CommMode = frames::kModeStopped;
    d_.watchdog.stop();
    d_.loop.doEvents();
    code = task::kNone;
  }
  return sendTasks(kLateTasks);
}

// The fuel switch of the data page, one command per frame:
// petrol 328 -> 327 -> saved (or 23 when the page was left), gas 330 -> 331 -> saved.
bool LiveCycle::fuelSwitchTasks() {
  float& code = d_.shared.TaskCode;
  LiveState& s = d_.state;
  struct Step {
    float code;
    frames::Frame command;
  };
  const Step steps[] = {{task::kFuelPetrolSecond, frames::ecuCommand(0x0A)},
                        {task::kFuelToPetrol, frames::kToPetrol},
                        {task::kFuelToGas, frames::ecuCommand(0x05)},
                        {task::kFuelGasSecond, frames::kToGas}};
  for (const Step& step : steps) {
    if (code != step.code) continue;
    float next = d_.shared.SavedTaskCode;
    if (step.code == task::kFuelPetrolSecond && s.DiagExitPending == 1) {
      s.DiagExitPending = 0;
      next = task::kStopStream;
    } else if (step.code == task::kFuelToPetrol) {
      next = task::kFuelPetrolSecond;
    } else if (step.code == task::kFuelToGas) {
      next = task::kFuelGasSecond;
    }
    code = next;
    (void)d_.link.sendInGap(step.command);
    raise(fuelSwitchSent);
    return false;
  }
  return true;
}

bool LiveCycle::sendTasks(std::span<const SendTask> tasks) {
  float& code = d_.shared.TaskCode;
  for (const SendTask& t : tasks) {
    if (code != t.code) continue;
    code = t.next;
    (void)d_.link.sendInGap(t.command);
    return false;
  }
  return true;
}

void LiveCycle::keepAliveTick() {
  LiveState& s = d_.state;
  ++s.FrameCounter;
  if (s.FrameCounter >= 6) {
    s.FrameCounter = 0;
    (void)d_.link.sendThenGap(frames::kKeepAlive);
  }
}

}  // namespace live
