#include "live/calibration_cycle.h"

#include "common/task_codes.h"
#include "link/frames.h"
#include "live/live_decode.h"

namespace live {

namespace {

constexpr std::uint8_t kTestModeEnd = 0x00;
constexpr std::uint8_t kAllBanksToPetrol = 0x0A;

// One command per frame: the steps are examined against the order of their
// sequence, so each waits for the next frame.
constexpr SendTask kLeaveSteps[] = {
    {task::kLeaveThird, frames::ecuCommand(kTestModeEnd), task::kLeaveStop},
    {task::kLeaveSecond, frames::ecuCommand(kAllBanksToPetrol), task::kLeaveThird},
    {task::kLeave, frames::kToPetrol, task::kLeaveSecond}};
constexpr SendTask kRestartSteps[] = {
    {task::kRestartThird, frames::ecuCommand(kTestModeEnd), task::kRestartPhase},
    {task::kRestartSecond, frames::ecuCommand(kAllBanksToPetrol), task::kRestartThird},
    {task::kRestart, frames::kToPetrol, task::kRestartSecond}};

}  // namespace

CalibrationCycle::CalibrationCycle(CalibrationCycleDeps deps) : d_(deps) {}

void CalibrationCycle::calcul() {
  CalibrationState& s = d_.state;
  if (++s.DisplayPhase == 4) s.DisplayPhase = 0;
  if (calibrationRpm(d_.frame) == kEngineStoppedRpm) {
    view_->engineOff();
    // Value frames, stopping and restoring need no engine; everything else
    // waits for it. What the fitter set reaches the ECU before the leaving
    // sequence, as with the engine running. A gas half cannot go on without
    // the engine: it starts again like after a lost link.
    sendPendingOffset();
    if (!manualSendTasks || manualSendTasks()) {
      if (d_.shared.TaskCode == task::kLeaveStop) stopStream();
      runSteps(kLeaveSteps);
      runSteps(kRestartSteps);
    }
    if (const auto half = gasHalfOf(d_.shared.TaskCode)) d_.automatic.abandonHalf(*half);
    d_.liveCycle.armKeepAlive();
    return;
  }
  reading_ = decodeCalibration(d_.frame);
  view_->showReading(reading_, s.DisplayPhase, d_.shared.TaskCode == task::kManualRunning);

  sendPendingOffset();

  const bool gasFrame = !reading_.onPetrol() || s.GasForced == 1;
  view_->showFuel(gasFrame);
  if (gasFrame) {
    if (s.AveragingOn == 1) average();
  } else {
    // The ring starts empty at the next gas frame.
    calibration::emptyRing(s.ring);
    s.correction.CorrectionCounter = 0;
  }
  correct();
  if (!serveTasks(reading_.onPetrol())) return;
  d_.liveCycle.armKeepAlive();
}

void CalibrationCycle::sendPendingOffset() {
  CalibrationState& s = d_.state;
  if (s.OffsetSendPending != 1) return;
  s.OffsetSendPending = 0;
  d_.live.FrameCounter = 0;
  d_.valueFrames.startOffset(d_.values.GasOffset);
}

void CalibrationCycle::average() {
  CalibrationState& s = d_.state;
  const CalibrationValues& v = d_.values;
  const calibration::RingSample sample{reading_.MapMbar, reading_.PetrolTimeMs,
                                       static_cast<double>(reading_.EngineRpm),
                                       reading_.BatteryVolts};
  s.error = {};
  if (calibration::push(s.ring, sample, d_.controller.DataCount)) {
    if (const auto avg = calibration::averages(s.ring)) {
      s.AvgPetrolTime = avg->AvgPetrolTime;
      const auto model = calibration::modelPetrolTime(
          {v.Kmap, v.Omap, s.unloaded.Rpm}, *avg, reading_.EngineRpm, d_.controller.SpeedConstant);
      s.error = calibration::readError(model, avg->AvgPetrolTime, d_.controller.ErrorThreshold);
    }
  }
  view_->showError(s.error);
}

void CalibrationCycle::correct() {
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  const calibration::GainOffset now{v.GasGain, v.GasOffset};
  calibration::CorrectionResult r;
  if (s.CorrectionMode == CalibrationState::OffsetCorrection)
    r = calibration::offsetCorrection(s.correction, now, s.error.PetrolTimeError, d_.controller,
                                      s.OffsetBefore);
  else if (s.CorrectionMode == CalibrationState::GainCorrection)
    r = calibration::gainCorrection(s.correction, now, s.error.PetrolTimeError, d_.controller,
                                    s.GainBefore, v.IdlePetrolTime, v.IdleGasTime);
  else
    return;
  s.correction = r.state;
  if (r.send == calibration::ValueFrames::None) return;
  v.GasGain = r.values.GasGain;
  v.GasOffset = r.values.GasOffset;
  view_->showGainOffset(v.GasGain, v.GasOffset);
  view_->showChange(r.ChangePercent);
  d_.live.FrameCounter = 0;
  if (r.send == calibration::ValueFrames::Offset) {
    d_.valueFrames.startOffset(v.GasOffset);
  } else {
    s.OffsetSendPending = 1;
    d_.valueFrames.startGain(v.GasGain);
    d_.loop.doEvents();
  }
}

bool CalibrationCycle::serveTasks(bool petrolFrame) {
  const float& code = d_.shared.TaskCode;
  AutoCalibration& a = d_.automatic;
  if (code == task::kUnloadedPetrol && petrolFrame && !a.petrolTask(Half::Unloaded, reading_))
    return false;
  if (code == task::kUnloadedPrepare && !a.prepare(Half::Unloaded, reading_)) return false;
  if (code == task::kUnloadedPass && !a.passTask(Half::Unloaded, reading_)) return false;
  if (code == task::kUnloadedSwitch && !a.switchTask(Half::Unloaded)) return false;
  if (code == task::kLoadedPetrol && petrolFrame && !a.petrolTask(Half::Loaded, reading_))
    return false;
  if (code == task::kLoadedPrepare && !a.prepare(Half::Loaded, reading_)) return false;
  if (code == task::kLoadedPass && !a.passTask(Half::Loaded, reading_)) return false;
  if (code == task::kLoadedSwitch && !a.switchTask(Half::Loaded)) return false;
  if ((code == task::kRoadRunning || code == task::kManualRunning) && runningTasks &&
      !runningTasks())
    return false;
  // Value frames still pending go out before anything puts the cylinders
  // back on petrol or stops the stream.
  if (manualSendTasks && !manualSendTasks()) return false;
  if (code == task::kLeaveStop) stopStream();
  runSteps(kLeaveSteps);
  if (code == task::kRestartPhase) {
    a.phaseStart();
    return false;
  }
  runSteps(kRestartSteps);
  if (code == task::kAllToGas || code == task::kAllToPetrol) {
    switchAll();
    return false;
  }
  return true;
}

// The steps, the stop and the switch of all cylinders go inside the stream:
// one that does not go out means the port or adapter is gone, no further
// frame comes, and the watchdog reports the link lost.
void CalibrationCycle::runSteps(std::span<const SendTask> steps) {
  float& code = d_.shared.TaskCode;
  for (const SendTask& step : steps) {
    if (code != step.code) continue;
    code = step.next;
    (void)d_.link.sendInGap(step.command);
    d_.live.FrameCounter = 0;
  }
}

void CalibrationCycle::stopStream() {
  (void)d_.link.send(frames::kStopCalibration);
  d_.live.FrameCounter = 0;
  d_.watchdog.stop();
  d_.automatic.leavingEnded();
  d_.loop.doEvents();
}

void CalibrationCycle::switchAll() {
  float& code = d_.shared.TaskCode;
  const frames::Frame command = code == task::kAllToGas ? frames::kToGas : frames::kToPetrol;
  code = d_.shared.SavedTaskCode;
  (void)d_.link.sendInGap(command);
  view_->switchDone();
}

void CalibrationCycle::linkLost() {
  const float code = d_.shared.TaskCode;
  if (code == task::kUnloadedPetrol || code == task::kLoadedPetrol)
    d_.automatic.restartPetrolCount();
  const auto half = gasHalfOf(code);
  if (half) d_.automatic.abandonHalf(*half);
  // The loaded half asks again with the next tick.
  if (half != Half::Loaded) startCalibrationStream(d_.link);
}

void CalibrationCycle::leave() {
  CalibrationState& s = d_.state;
  s.GasForced = 0;
  s.AveragingOn = 0;
  s.ring.RingFull = false;
  s.CorrectionMode = CalibrationState::NoCorrection;
  d_.shared.TaskCode = task::kLeave;
}

}  // namespace live
