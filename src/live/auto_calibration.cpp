#include "live/auto_calibration.h"

#include <algorithm>

#include "calibration/phase_checks.h"
#include "common/task_codes.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace live {

namespace {

using calibration::Phase;

// Cylinder boxes (bit 0: cylinder 1).
constexpr std::uint8_t kFirstPair = 0x09;   // 1 and 4
constexpr std::uint8_t kSecondPair = 0x06;  // 2 and 3
constexpr std::uint8_t kAllCylinders = 0xFF;

// Bank commands of the ECU's test mode.
constexpr std::uint8_t kTestMode = 0x14;
constexpr std::uint8_t kFirstPairToGas = 0x0E;
constexpr std::uint8_t kSecondPairToGas = 0x17;
constexpr std::uint8_t kSecondBankToGas = 0x1E;

// Steps of the preparation sequence, one per frame.
enum PrepareStep : std::uint8_t {
  kTestModeOn = 1,
  kTestModeAgain = 3,
  kGain = 5,
  kGainAgain = 7,
  kOffset = 9,
  kOffsetAgain = 11,
  kPressureCheck = 13,
  kFirstCylinders = 14,
  kRepeatFirstCylinders = 16,
  kPassBegins = 30,
};

// Gas frames a pass waits at most for its banks to show on gas.
constexpr std::uint8_t kGasFrameBound = 20;

// The banks (bit k: bank k + 1) each pass has switched to gas and must see on
// gas: cylinders 1 and 4, then 2 and 3 as well. The third pass switches every
// cylinder; banks 1 and 2 are the ones every ECU has.
constexpr std::uint8_t kPassBanks[] = {0x01, 0x03, 0x03};

struct HalfCodes {
  float petrol, prepare, pass, switching;
  PhaseFrame petrolFrame, gasFrame;
  int prompt;  // what the status line asks for at the half's start
};

constexpr HalfCodes kUnloaded{
    task::kUnloadedPetrol,      task::kUnloadedPrepare,  task::kUnloadedPass, task::kUnloadedSwitch,
    PhaseFrame::UnloadedPetrol, PhaseFrame::UnloadedGas, msg::kStepReset};
constexpr HalfCodes kLoaded{
    task::kLoadedPetrol,      task::kLoadedPrepare,  task::kLoadedPass,        task::kLoadedSwitch,
    PhaseFrame::LoadedPetrol, PhaseFrame::LoadedGas, msg::kCalibrationStatus17};

const HalfCodes& codesOf(Half half) {
  return half == Half::Unloaded ? kUnloaded : kLoaded;
}

HalfButtons buttonOf(Half half) {
  return half == Half::Unloaded ? HalfButtons::Unloaded : HalfButtons::Loaded;
}

calibration::PhaseFrame phaseFrameOf(const CalibrationReading& r) {
  return {r.WaterTempC, static_cast<double>(r.EngineRpm), r.MapMbar, r.BatteryVolts};
}

}  // namespace

std::optional<Half> gasHalfOf(float code) {
  for (Half half : {Half::Unloaded, Half::Loaded}) {
    const HalfCodes& c = codesOf(half);
    if (code == c.prepare || code == c.pass || code == c.switching) return half;
  }
  return std::nullopt;
}

AutoCalibration::AutoCalibration(AutoCalibrationDeps deps) : d_(deps) {}

void startCalibrationStream(ecu_link::Link& link) {
  link.request(frames::kModeCalibration, frames::kCalibrationReplyLength,
               frames::kStartCalibration);
}

void AutoCalibration::open() {
  CalibrationState& s = d_.state;
  s.correction = {};
  s.petrolPhase.PhaseSampleCount = 0;
  s.pass.PhaseSampleCount = 0;
  s.ring.RingIndex = 0;
  s.ring.RingFull = false;
  d_.shared.TaskCode = task::kNone;
  s.unloaded = {};
  // The loaded speed stays: only the means of a new loaded phase replace it.
  s.loaded = {0, 0, 0, s.loaded.Rpm};
  s.AveragingOn = 0;
  s.GasForced = 0;
  s.CorrectionMode = CalibrationState::NoCorrection;
  s.OffsetSendPending = 0;
}

bool AutoCalibration::leavingSequenceRuns() const {
  const float code = d_.shared.TaskCode;
  return code == task::kLeave || code == task::kLeaveSecond || code == task::kLeaveThird;
}

void AutoCalibration::leavingEnded() {
  if (const auto half = gasHalfOf(d_.shared.NextTaskCode))
    view_->buttons({true, false, buttonOf(*half)});
}

void AutoCalibration::phaseStart() {
  // Cylinders still going back to petrol would be sampled as a petrol engine.
  if (leavingSequenceRuns()) return;
  CalibrationState& s = d_.state;
  view_->buttons({false, true, HalfButtons::Neither});
  s.PassCounter = 0;
  const float next = d_.shared.NextTaskCode;
  if (next == task::kUnloadedPetrol || next == task::kLoadedPetrol) {
    d_.shared.TaskCode = next;
    s.petrolPhase.PhaseSampleCount = 0;
    if (next == task::kUnloadedPetrol) s.unloaded = {};
    view_->progress(0);
  } else if (const auto half = gasHalfOf(next); half && next == codesOf(*half).prepare) {
    d_.shared.TaskCode = next;
    s.FollowTask = codesOf(*half).pass;
    s.StepCounter = 0;
    s.RepeatCounter = 0;
    view_->cylindersShown(true);
    view_->phase(codesOf(*half).gasFrame, PhaseLook::Running);
    view_->status(msg::kDetecting, StatusLook::Measuring);
  } else {
    return;
  }
  startCalibrationStream(d_.link);
  d_.loop.doEvents();
}

void AutoCalibration::stop() {
  CalibrationState& s = d_.state;
  SharedState& shared = d_.shared;
  view_->buttons({true, false, HalfButtons::Keep});
  s.PassCounter = 0;
  const float code = shared.TaskCode;
  if (code == task::kUnloadedPetrol || code == task::kLoadedPetrol) {
    const Half half = code == task::kUnloadedPetrol ? Half::Unloaded : Half::Loaded;
    const HalfCodes& c = codesOf(half);
    shared.TaskCode = task::kNone;
    shared.NextTaskCode = static_cast<std::uint8_t>(c.petrol);
    view_->phase(c.petrolFrame, PhaseLook::Waiting);
    s.petrolPhase.PhaseSampleCount = 0;
    view_->status(c.prompt, StatusLook::Plain);
    view_->progress(std::nullopt);
    view_->buttons({true, false, buttonOf(half)});
  } else if (const auto half = gasHalfOf(code)) {
    leaveGasHalf(*half, PhaseLook::Waiting);
  }
}

void AutoCalibration::leaveGasHalf(Half half, PhaseLook look) {
  const HalfCodes& c = codesOf(half);
  // The leaving sequence puts the cylinders back on petrol and stops the stream.
  d_.shared.TaskCode = task::kLeave;
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(c.prepare);
  view_->phase(c.gasFrame, look);
  resetHalf(half);
  // "BAŞLA" and the half buttons wait for the sequence's end (leavingEnded).
  view_->buttons({false, false, HalfButtons::Neither});
}

// The banks did not stay on gas, so the passes would measure a petrol engine:
// the half fails, the gain and offset go back to where the gas part found
// them (also in the ECU) and the fitter is told to check the gas supply.
bool AutoCalibration::gasRefused(Half half) {
  CalibrationValues& v = d_.values;
  leaveGasHalf(half, PhaseLook::Rejected);
  view_->progress(std::nullopt);
  v.GasGain = beforeGas_.GasGain;
  v.GasOffset = beforeGas_.GasOffset;
  view_->showGainOffset(v.GasGain, v.GasOffset);
  d_.state.OffsetSendPending = 1;
  d_.live.FrameCounter = 0;
  d_.valueFrames.startGain(v.GasGain);
  view_->status(msg::kGasRefused, StatusLook::Alarm);
  d_.liveCycle.armKeepAlive();
  return false;
}

void AutoCalibration::selectHalf(Half half) {
  if (leavingSequenceRuns()) return;
  CalibrationState& s = d_.state;
  const HalfCodes& c = codesOf(half);
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(c.petrol);
  d_.shared.TaskCode = task::kNone;
  view_->phase(c.petrolFrame, PhaseLook::Waiting);
  view_->phase(c.gasFrame, PhaseLook::Waiting);
  view_->status(c.prompt, StatusLook::Plain);
  s.AveragingOn = 0;
  s.GasForced = 0;
  s.ring.RingFull = false;
  s.CorrectionMode = CalibrationState::NoCorrection;
  s.petrolPhase.PhaseSampleCount = 0;
  startCalibrationStream(d_.link);
  d_.loop.doEvents();
}

void AutoCalibration::resetHalf(Half half) {
  CalibrationState& s = d_.state;
  s.pass.PhaseSampleCount = 0;
  s.StepCounter = 0;
  s.RepeatCounter = 0;
  s.GasForced = 0;
  s.AveragingOn = 0;
  s.CorrectionMode = CalibrationState::NoCorrection;
  view_->clearResults();
  view_->cylinderColours(kAllCylinders, false);
  view_->cylindersShown(false);
  view_->status(codesOf(half).prompt, StatusLook::Plain);
}

void AutoCalibration::abandonHalf(Half half) {
  resetHalf(half);
  d_.shared.TaskCode = task::kRestart;
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(codesOf(half).prepare);
}

void AutoCalibration::restartPetrolCount() {
  d_.state.petrolPhase.PhaseSampleCount = 0;
  view_->progress(0);
}

bool AutoCalibration::reject(int entry, Half half, bool petrol) {
  CalibrationState& s = d_.state;
  view_->status(entry, StatusLook::Alarm);
  if (petrol) {
    s.petrolPhase.PhaseSampleCount = 0;
    view_->phase(codesOf(half).petrolFrame, PhaseLook::Rejected);
    if (half == Half::Unloaded) s.unloaded = {};
  } else {
    s.pass.PhaseSampleCount = 0;
  }
  d_.liveCycle.armKeepAlive();
  return false;
}

bool AutoCalibration::petrolTask(Half half, const CalibrationReading& r) {
  CalibrationState& s = d_.state;
  const HalfCodes& c = codesOf(half);
  const Phase phase = half == Half::Unloaded ? Phase::UnloadedPetrol : Phase::LoadedPetrol;
  if (const auto entry =
          calibration::phaseCheck(phase, phaseFrameOf(r), s.unloaded.Map, s.unloaded.Battery))
    return reject(*entry, half, true);
  view_->phase(c.petrolFrame, PhaseLook::Running);
  view_->status(msg::kDetecting, StatusLook::Plain);
  const bool complete = calibration::addSample(
      s.petrolPhase, {r.MapMbar, r.PetrolTimeMs, r.BatteryVolts, static_cast<double>(r.EngineRpm)});
  view_->progress(s.petrolPhase.PhaseSampleCount);
  if (!complete) return true;

  d_.shared.TaskCode = task::kNone;
  const calibration::PetrolPoint point = calibration::phaseMeans(s.petrolPhase);
  view_->showPetrolPoint(half, point);
  CalibrationValues& v = d_.values;
  if (half == Half::Unloaded) {
    s.unloaded = point;
    view_->phase(c.petrolFrame, PhaseLook::Done);
    view_->progress(std::nullopt);
    // A point whose model the table cannot hold leaves the old model.
    calibration::store(calibration::denen3(calibration::mapModelOf(v), point).model, v);
    view_->showModel(calibration::mapModelOf(v));
    s.OffsetBefore = v.GasOffset;
  } else {
    s.loaded = point;
    const calibration::ModelFit fit = calibration::denen(calibration::mapModelOf(v), s.unloaded,
                                                         point, d_.controller.SpeedConstant);
    if (!fit.accepted()) {
      loadedModelFailed();
      return false;
    }
    calibration::store(fit.model, v);
    view_->showModel(fit.model);
    view_->phase(c.petrolFrame, PhaseLook::Done);
    view_->progress(std::nullopt);
    s.AveragingOn = 1;
    s.GainBefore = v.GasGain;
  }
  d_.shared.TaskCode = c.prepare;
  s.FollowTask = c.pass;
  s.PassCounter = 0;
  s.StepCounter = 0;
  s.RepeatCounter = 0;
  view_->cylindersShown(true);
  view_->phase(c.gasFrame, PhaseLook::Running);
  return false;
}

// Petrol points that give no model (the load did not raise the petrol time)
// end the loaded petrol phase as failed: the old model stays and the fitter
// is told to run the phase again with more load.
void AutoCalibration::loadedModelFailed() {
  d_.shared.TaskCode = task::kNone;
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(task::kLoadedPetrol);
  d_.state.petrolPhase.PhaseSampleCount = 0;
  view_->progress(std::nullopt);
  view_->phase(PhaseFrame::LoadedPetrol, PhaseLook::Rejected);
  view_->status(msg::kModelNotFitted, StatusLook::Alarm);
  view_->buttons({true, false, HalfButtons::Loaded});
}

// The commands of a half go inside the calibration stream and are sent
// again on later frames. One that does not go out means the port or adapter
// is gone: the watchdog reports the link lost, and a gas pass never counts a
// frame whose test flags do not show its banks on gas.
bool AutoCalibration::prepare(Half half, const CalibrationReading& r) {
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  switch (++s.StepCounter) {
    case kTestModeOn:
      beforeGas_ = {v.GasGain, v.GasOffset};
      [[fallthrough]];
    case kTestModeAgain:
      (void)d_.link.sendInGap(frames::ecuCommand(kTestMode));
      return false;
    case kGain:
    case kGainAgain:
      d_.valueFrames.startGain(v.GasGain);
      d_.live.FrameCounter = 0;
      return true;
    case kOffset:
    case kOffsetAgain:
      d_.valueFrames.startOffset(v.GasOffset);
      d_.live.FrameCounter = 0;
      return true;
    case kPressureCheck:
      if (const auto entry = calibration::deltakontrol(r.GasPressureMbar, r.MapMbar)) {
        d_.shared.TaskCode = task::kNone;
        view_->progress(std::nullopt);
        view_->status(*entry, StatusLook::Alarm);
        // The fitter starts again with "BAŞLA" once the gas supply is right.
        view_->buttons({true, false, HalfButtons::Keep});
      }
      return true;
    case kFirstCylinders:
      (void)d_.link.sendInGap(frames::ecuCommand(kFirstPairToGas));
      view_->cylinderColours(kFirstPair, true);
      ++s.RepeatCounter;
      s.GasForced = 1;
      return false;
    case kRepeatFirstCylinders:
      if (s.RepeatCounter > 2)
        s.RepeatCounter = 0;
      else
        s.StepCounter = kPressureCheck;
      return true;
    case kPassBegins:
      s.AveragingOn = 1;
      s.CorrectionMode = half == Half::Unloaded ? CalibrationState::OffsetCorrection
                                                : CalibrationState::GainCorrection;
      d_.shared.TaskCode = s.FollowTask;
      s.StepCounter = 0;
      s.pass.PhaseSampleCount = 0;
      s.FramesWithoutGas = 0;
      return false;
    default:
      return true;
  }
}

bool AutoCalibration::passTask(Half half, const CalibrationReading& r) {
  CalibrationState& s = d_.state;
  const Phase phase = half == Half::Unloaded ? Phase::UnloadedGas : Phase::LoadedGas;
  if (const auto entry =
          calibration::phaseCheck(phase, phaseFrameOf(r), s.unloaded.Map, s.unloaded.Battery))
    return reject(*entry, half, false);
  const std::uint8_t banks = kPassBanks[std::min<std::size_t>(s.PassCounter, 2)];
  if ((r.BanksOnGas & banks) != banks) {
    if (++s.FramesWithoutGas >= kGasFrameBound) return gasRefused(half);
    s.pass.PhaseSampleCount = 0;
    return true;
  }
  s.FramesWithoutGas = 0;
  std::optional<calibration::PassSample> sample;
  if (calibration::inBand(s.error.verdict) && s.error.PetrolTimeError)
    sample = calibration::PassSample{*s.error.PetrolTimeError, d_.values.GasGain,
                                     d_.values.GasOffset, s.AvgPetrolTime};
  view_->status(sample ? msg::kDetecting : msg::kCalibrationStatus33,
                sample ? StatusLook::Plain : StatusLook::Alarm);
  if (!calibration::addPassFrame(s.pass, sample)) return true;
  passAverages_ = calibration::passAverages(s.pass, half == Half::Unloaded);
  view_->progress(std::nullopt);
  s.pass.PhaseSampleCount = 0;
  d_.shared.TaskCode = codesOf(half).switching;
  ++s.PassCounter;
  return true;
}

void AutoCalibration::nextPass(Half half) {
  d_.state.RepeatCounter = 0;
  d_.shared.TaskCode = codesOf(half).pass;
  d_.state.pass.PhaseSampleCount = 0;
  d_.state.FramesWithoutGas = 0;
}

// Its commands are sent as prepare()'s are: a lost one shows as a lost link.
bool AutoCalibration::switchTask(Half half) {
  CalibrationState& s = d_.state;
  std::uint8_t& repeat = s.RepeatCounter;
  switch (s.PassCounter) {
    case 1:
      if (repeat < 3) {
        (void)d_.link.sendInGap(frames::ecuCommand(kSecondPairToGas));
        view_->cylinderColours(kSecondPair, true);
        ++repeat;
        return false;
      }
      nextPass(half);
      return true;
    case 2:
      if (repeat < 3) {
        ++repeat;
        (void)d_.link.sendInGap(frames::ecuCommand(kSecondBankToGas));
        ++repeat;
        return false;
      }
      if (repeat < 6) {
        ++repeat;
        (void)d_.link.sendInGap(frames::kToGas);
        view_->cylinderColours(kAllCylinders, true);
        ++repeat;
        return false;
      }
      nextPass(half);
      return true;
    case 3:
      if (repeat < 3) {
        if (half == Half::Loaded) ++repeat;
        (void)d_.link.sendInGap(frames::kToPetrol);
        view_->cylinderColours(kAllCylinders, false);
        ++repeat;
        return false;
      }
      if (half == Half::Unloaded)
        endUnloadedHalf();
      else
        endLoadedHalf();
      return true;
    default:
      return true;
  }
}

void AutoCalibration::endUnloadedHalf() {
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  // The pass means become the reference point; `denengaz` limits it and
  // makes it the gain and offset of both banks.
  v = calibration::endUnloadedHalf(v, passAverages_);
  s.pass.PhaseSampleCount = 0;
  d_.shared.TaskCode = task::kNone;
  s.CalibrationChanged = 1;
  s.GasForced = 0;
  s.AveragingOn = 0;
  s.ring.RingFull = false;
  s.CorrectionMode = CalibrationState::NoCorrection;
  s.PassCounter = 0;
  d_.shared.NextTaskCode = static_cast<std::uint8_t>(task::kLoadedPetrol);
  view_->showIdleTimes(v.IdlePetrolTime, v.IdlePetrolTime2);
  view_->phase(PhaseFrame::UnloadedGas, PhaseLook::Done);
  view_->clearResults();
  view_->showGainOffset(v.GasGain, v.GasOffset);
  s.OffsetSendPending = 1;
  d_.live.FrameCounter = 0;
  d_.valueFrames.startGain(v.GasGain);
  d_.loop.doEvents();
  view_->cylindersShown(false);
  view_->buttons({true, false, HalfButtons::Unloaded});
  view_->status(msg::kCalibrationStatus17, StatusLook::Plain);
}

void AutoCalibration::endLoadedHalf() {
  CalibrationState& s = d_.state;
  CalibrationValues& v = d_.values;
  view_->progress(std::nullopt);
  s.pass.PhaseSampleCount = 0;
  d_.shared.TaskCode = task::kNone;
  s.CalibrationChanged = 1;
  s.GasForced = 0;
  s.AveragingOn = 0;
  s.ring.RingFull = false;
  s.CorrectionMode = CalibrationState::NoCorrection;
  s.PassCounter = 0;
  v = calibration::endLoadedHalf(v);
  view_->showIdleTimes(v.IdlePetrolTime, v.IdlePetrolTime2);
  view_->phase(PhaseFrame::LoadedGas, PhaseLook::Done);
  view_->clearResults();
  view_->cylindersShown(false);
  view_->buttons({false, false, HalfButtons::Keep});
  view_->status(msg::kCompleted, StatusLook::Plain);
}

}  // namespace live
