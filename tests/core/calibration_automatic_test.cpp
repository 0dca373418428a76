/*
 * Tests the automatic calibration sequence of the calibration screen against a noise-free
 * simulated car, through the CalibrationStream fixture, which runs the event loop frame by frame
 * and logs every frame the tool sends. Each test starts the sequence with Command60, runs frames
 * until a task code is reached, then spoils one input and checks the task, counters, message label
 * and box colours that follow. The spoiled input is ECU live values, model coefficients, engine
 * settings, a pulled cable or a stop click. Later phases can only be reached through the earlier
 * ones, so helpers first drive the sequence to the unloaded preparation or to the loaded half.
 * Parameterized suites repeat the interruption and refusal checks for every gas phase and for both
 * halves.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ecusim/table_words.h"
#include "lang/messages.h"
#include "support/calibration_stream.h"

using namespace frames;
using form::Color;
using namespace form::palette;

namespace {

// The automatic calibration on the noise-free simulated car.
class Automatic : public CalibrationStream {
 protected:
  // The screen is opened before any test body runs, so each test starts on the calibration screen
  // with the ECU's stored values read.
  Automatic() { open(); }
  // Command60 is the button every test uses to start or resume the sequence.
  void start() { click(f.Command60); }
  // Runs to the start of the unloaded gas part.
  void toUnloadedPreparation() {
    start();
    // The helper returns void because ASSERT_TRUE may only appear in a void function; 200 frames
    // bounds the wait.
    ASSERT_TRUE(runUntil([&] { return task() == task::kUnloadedPrepare; }, 200));
  }
  // The loaded half can only start once the unloaded half is done, so this helper runs it to
  // completion. It then closes the simulated car's load switch and allows 20 frames for the
  // readings to follow.
  void toLoadedHalf() {
    start();
    ASSERT_TRUE(runUntil([&] { return halfDone(2); }, 1000));
    ecu.engine->settings.loadSwitch = true;
    waitFrames(20);
  }
};

}  // namespace

TEST_F(Automatic, PreparationSendsItsFramesInOrderAndThePassBeginsWithFrame36) {
  // Known gain and offset values make the preparation's value frames predictable.
  v.GasGain = 1.0;
  v.GasOffset = -0.5;
  // NextTaskCode makes the start jump straight into the unloaded preparation.
  tool.shared.NextTaskCode = static_cast<std::uint8_t>(task::kUnloadedPrepare);
  start();
  EXPECT_EQ(f.Frame23.backColor(), Color::palette(kYellow));
  EXPECT_EQ(f.Label3.backColor(), Color::palette(kLightBlue));
  // Drains the log so the loop below collects only the frames sent after the start.
  commandsSent();
  // The first three commands each go out twice, two frames apart; 0x0E goes out three times, three
  // frames apart. The two value frames are the ones the corrections test lists for gain 1.0 and
  // offset -0.5, which are the values set above.
  const std::vector<std::pair<int, Frame>> expected = {
      {1, ecuCommand(0x14)},   {3, ecuCommand(0x14)},   {5, {0x00, 0x2C, 0x40}},
      {7, {0x00, 0x2C, 0x40}}, {9, {0x18, 0x63, 0xFC}}, {11, {0x18, 0x63, 0xFC}},
      {14, ecuCommand(0x0E)},  {17, ecuCommand(0x0E)},  {20, ecuCommand(0x0E)}};
  std::vector<std::pair<int, Frame>> sent;
  for (int frame = 1; frame <= 36; ++frame) {
    waitFrames(1);
    for (const Frame& c : commandsSent()) sent.emplace_back(frame, c);
    if (frame == 14) {
      EXPECT_EQ(s.GasForced, 1);
      EXPECT_EQ(f.Text22[0].backColor(), Color::palette(kLightGreen));
      EXPECT_EQ(f.Text22[3].backColor(), Color::palette(kLightGreen));
      EXPECT_EQ(f.Text22[1].backColor(), Color::palette(kLightRed));
    }
    // The preparation holds for frames 1 to 35, and frame 36 is the first that runs the pass task.
    EXPECT_EQ(task(), frame < 36 ? task::kUnloadedPrepare : task::kUnloadedPass) << frame;
  }
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(s.CorrectionMode, CalibrationState::OffsetCorrection);
  EXPECT_EQ(s.pass.PhaseSampleCount, 0);
  // The stored values are far from the car's: the pass's first frame is out of band.
  waitFrames(1);
  EXPECT_EQ(f.Label3.text(), "M33");
}

TEST_F(Automatic, APassStartsCountingAgainWhenFrame39LeavesTheBand) {
  toUnloadedPreparation();
  ASSERT_TRUE(runUntil([&] { return task() == task::kUnloadedPass; }, 40));
  ASSERT_TRUE(runUntil([&] { return s.pass.PhaseSampleCount == 38; }, 400));
  // With corrections off, the gas offset cannot move, so only the doubled Kmap can push the error
  // out of band.
  s.CorrectionMode = CalibrationState::NoCorrection;
  const double kmap = v.Kmap;
  v.Kmap = kmap * 2;  // the model now expects far more petrol
  waitFrames(1);
  // A single out-of-band frame drops the count from 38 straight to 0, not by one.
  EXPECT_EQ(s.pass.PhaseSampleCount, 0);
  EXPECT_EQ(f.Label3.text(), "M33");
  EXPECT_EQ(f.Label3.foreColor(), Color::palette(kLightRed));
  v.Kmap = kmap;
  waitFrames(1);
  // With Kmap restored, counting restarts at 1 and the task stays on the pass.
  EXPECT_EQ(s.pass.PhaseSampleCount, 1);
  EXPECT_EQ(task(), task::kUnloadedPass);
}

TEST_F(Automatic, PetrolPhasesRejectFramesThatMustNotCount) {
  struct Case {
    const char* what;
    float phase;
    std::function<void()> spoil;
    const char* message;  // nothing: accepted
  };
  // UnloadedMap and UnloadedBattery as the loaded phase reads them.
  const Case cases[] = {
      {"cold engine", task::kUnloadedPetrol, [&] { ecu.live.waterTempRaw = 150; }, "M28"},
      {"high idle", task::kUnloadedPetrol, [&] { ecu.live.rpmPeriod = 3100; }, "M29"},
      {"no load", task::kLoadedPetrol,
       [&] { s.unloaded.Map = tool.calibrationCycle.reading().MapMbar / 1.1 + 0.01; }, "M31"},
      {"load at exactly 1.1", task::kLoadedPetrol,
       [&] { s.unloaded.Map = tool.calibrationCycle.reading().MapMbar / 1.1; }, nullptr},
      {"battery 9.99 V", task::kLoadedPetrol,
       [&] {
         // The two battery cases differ only in the low byte, which puts the reading either side
         // of the limit; the reading at exactly 10.00 V is accepted.
         ecu.live.batteryHigh = 139;
         ecu.live.batteryLow = 192;
       },
       "M32"},
      {"battery 10.00 V", task::kLoadedPetrol,
       [&] {
         ecu.live.batteryHigh = 139;
         ecu.live.batteryLow = 224;
       },
       nullptr},
  };
  // With no engine model, every frame carries only what the test writes into ecu.live.
  ecu.engine.reset();
  for (const Case& c : cases) {
    // Cleared and run for a frame so the previous case's spoiled value does not reach the next
    // case's first frames.
    ecu.live = {};
    waitFrames(1);
    s.unloaded = {300, 2.5, 13.0, 800};
    tool.shared.NextTaskCode = static_cast<std::uint8_t>(c.phase);
    start();
    // Three clean frames must count first, so a rejection is seen as a reset from 3 and not as a
    // failure to start.
    waitFrames(3);
    ASSERT_EQ(s.petrolPhase.PhaseSampleCount, 3) << c.what;
    c.spoil();
    waitFrames(1);
    if (c.message) {
      EXPECT_EQ(f.Label3.text(), c.message) << c.what;
      EXPECT_EQ(f.Label3.foreColor(), Color::palette(kLightRed)) << c.what;
      EXPECT_EQ(s.petrolPhase.PhaseSampleCount, 0) << c.what;
      // Each petrol phase has its own box: Frame19 for the unloaded phase, Frame20 for the loaded
      // one.
      const form::Frame& frame = c.phase == task::kUnloadedPetrol ? f.Frame19 : f.Frame20;
      EXPECT_EQ(frame.backColor(), Color::palette(kLightRed)) << c.what;
    } else {
      EXPECT_EQ(f.Label3.text(), "M30") << c.what;
      EXPECT_EQ(s.petrolPhase.PhaseSampleCount, 4) << c.what;
    }
    // Command61 stops the sequence, so the next case can start it afresh at its own phase.
    click(f.Command61);
  }
  // A gas frame does not count in a petrol phase, and says nothing.
  ecu.live = {};
  // Mode flags 0x00 make the frame a gas frame.
  ecu.live.modeFlags = 0x00;
  start();
  waitFrames(2);
  EXPECT_EQ(s.petrolPhase.PhaseSampleCount, 0);
}

TEST_F(Automatic, LowGasPressureStopsThePreparationAndOffersBaslaAgain) {
  // Gas pressure is given 30 frames to settle before the sequence starts, so the preparation sees
  // the low value from its first frame.
  ecu.engine->settings.gasAboveMapMbar = 300;
  waitFrames(30);
  toUnloadedPreparation();
  ASSERT_TRUE(runUntil([&] { return task() == task::kNone; }, 20));
  // The preparation stops at step 13 and hands control back: start enabled, stop disabled,
  // progress bar hidden.
  EXPECT_EQ(s.StepCounter, 13);
  EXPECT_EQ(f.Label3.text(), "M57");
  EXPECT_TRUE(f.Command60.enabled());
  EXPECT_FALSE(f.Command61.enabled());
  EXPECT_FALSE(f.ProgressBar1.visible());
}

TEST_F(Automatic, EqualPetrolPointsEndTheLoadedPhaseAsFailedAndKeepTheModel) {
  toLoadedHalf();
  // The unloaded point is taken with the load switch open, after 30 frames to settle.
  ecu.engine->settings.loadSwitch = false;  // the fitter forgot the load ...
  waitFrames(30);
  // ... and the unloaded point was taken lower: the load check passes, but the
  // petrol time does not rise.
  s.unloaded = {300, tool.calibrationCycle.reading().PetrolTimeMs, 13.8, 800};
  const double kmap = v.Kmap, omap = v.Omap;
  start();
  ASSERT_TRUE(runUntil([&] { return task() == task::kNone; }, 200));
  // The failed loaded phase leaves Kmap and Omap as they were. The extra 5 frames below show that
  // the sequence does not move on to the gas part.
  EXPECT_EQ(next(), 2);
  EXPECT_EQ(v.Kmap, kmap);
  EXPECT_EQ(v.Omap, omap);
  EXPECT_EQ(f.Frame20.backColor(), Color::palette(kLightRed));
  EXPECT_EQ(f.Label3.text(), "M130");
  EXPECT_TRUE(f.Command60.enabled());
  EXPECT_FALSE(f.Command61.enabled());
  waitFrames(5);
  EXPECT_EQ(task(), task::kNone);  // not on to the gas part
}

namespace {

// One interruption case: the task to interrupt, and whether the cable is pulled or the stop button
// is clicked.
struct Interruption {
  float phase;
  bool cable;  // else "DURDUR"
};

// gtest finds this by argument lookup and uses it to name the parameter in failure output.
void PrintTo(const Interruption& i, std::ostream* os) {
  *os << "task " << i.phase << (i.cable ? ", cable pulled" : ", stopped");
}

class GasHalfInterrupted : public Automatic, public ::testing::WithParamInterface<Interruption> {};

}  // namespace

TEST_P(GasHalfInterrupted, LeadsThroughItsSequenceBackToThePreparation) {
  const Interruption p = GetParam();
  // Only the three loaded tasks belong to the loaded half. An interruption returns to the
  // preparation of the half it happened in.
  const bool loaded = p.phase == task::kLoadedPrepare || p.phase == task::kLoadedPass ||
                      p.phase == task::kLoadedSwitch;
  const float prepare = loaded ? task::kLoadedPrepare : task::kUnloadedPrepare;
  // Loaded tasks can only be reached after a finished unloaded half.
  if (loaded) toLoadedHalf();
  start();
  ASSERT_TRUE(runUntil([&] { return task() == p.phase; }, 1500));
  commandsSent();
  if (p.cable) {
    // The link-lost message slot is indexed past the language's own messages. Giving it a known
    // text lets the test find it in Text1[0].
    tool.lang.ToolMessages[msg::kLinkLostCheck - LanguageState::kMessageCount] = "M281";
    // The cable stays out for 3000 ms; by 2100 ms the task has gone to kRestart.
    ecu.pullCable(3000 * platform::kMillisecond);
    loop.runForMs(2100);
    EXPECT_EQ(task(), task::kRestart);
    EXPECT_EQ(f.Text1[0].text(), "M281");
  } else {
    click(f.Command61);
    EXPECT_EQ(task(), task::kLeave);
    // Nothing starts while the cylinders go back to petrol: the buttons wait,
    // and a click that came all the same changes nothing.
    for (const form::CommandButton* b : {&f.Command60, &f.Command43, &f.Command44})
      EXPECT_FALSE(b->enabled()) << b->fullName();
    click(f.Command60);
    click(loaded ? f.Command44 : f.Command43);
    EXPECT_EQ(task(), task::kLeave);
  }
  // Both paths must leave the same state behind: gas off, averaging off, no correction, and the
  // preparation of the right half as the next task.
  EXPECT_EQ(next(), prepare);
  EXPECT_EQ(s.GasForced, 0);
  EXPECT_EQ(s.AveragingOn, 0);
  EXPECT_EQ(s.CorrectionMode, CalibrationState::NoCorrection);
  EXPECT_FALSE(f.Text22[0].visible());
  EXPECT_EQ(f.Label3.text(), loaded ? "M17" : "M14");

  // The leaving sequence sends these three commands in this order. The stop path then also sends
  // kStopCalibration; the cable path does not, since its stream is restarted by the watchdog
  // instead.
  std::vector<Frame> expected = {kToPetrol, ecuCommand(0x0A), ecuCommand(0x00)};
  if (p.cable) {
    // The watchdog asks for the stream every 2 s until it comes back.
    ASSERT_TRUE(runUntil([&] { return task() == prepare; }, 10));
  } else {
    // Four frames run the leaving sequence, and 50 ms more let the stream stop.
    waitFrames(4);
    loop.runForMs(50);
    EXPECT_FALSE(ecu.streaming());
    EXPECT_TRUE(f.Command60.enabled());
    EXPECT_EQ((loaded ? f.Command44 : f.Command43).enabled(), true);
    expected.push_back(kStopCalibration);
    start();
    EXPECT_EQ(task(), prepare);
  }
  auto sent = commandsSent();
  ASSERT_FALSE(sent.empty());
  // Whichever path was taken, the last frame is the restart of the calibration stream.
  EXPECT_EQ(sent.back(), kStartCalibration);
  // Gain (0x2C) and offset (0x63) value frames and the start frame are removed, so only the order
  // of the remaining commands is compared.
  std::erase_if(
      sent, [](const Frame& c) { return c[1] == 0x2C || c[1] == 0x63 || c == kStartCalibration; });
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(s.StepCounter, 0);
  EXPECT_EQ(s.PassCounter, 0);
}

// Twelve cases: each of the six gas tasks, interrupted once by a stop click and once by a pulled
// cable.
INSTANTIATE_TEST_SUITE_P(
    EachGasPhase, GasHalfInterrupted,
    ::testing::Values(
        Interruption{task::kUnloadedPrepare, false}, Interruption{task::kUnloadedPass, false},
        Interruption{task::kUnloadedSwitch, false}, Interruption{task::kLoadedPrepare, false},
        Interruption{task::kLoadedPass, false}, Interruption{task::kLoadedSwitch, false},
        Interruption{task::kUnloadedPrepare, true}, Interruption{task::kUnloadedPass, true},
        Interruption{task::kUnloadedSwitch, true}, Interruption{task::kLoadedPrepare, true},
        Interruption{task::kLoadedPass, true}, Interruption{task::kLoadedSwitch, true}));

namespace {

class RefusingEcu : public Automatic, public ::testing::WithParamInterface<bool> {};

}  // namespace

// A reducer that is cold or a valve that sticks: every bank the tool puts on
// gas is back on petrol a frame later. Neither half may end as calibrated.
TEST_P(RefusingEcu, EachGasHalfFailsAndKeepsTheValuesItFound) {
  const bool loaded = GetParam();
  if (loaded) toLoadedHalf();
  // Kept to show that a failed half leaves CalibrationChanged as it was.
  const std::uint8_t changed = s.CalibrationChanged;
  ecu.engine->settings.refusesGas = true;
  const float prepare = loaded ? task::kLoadedPrepare : task::kUnloadedPrepare;
  start();
  ASSERT_TRUE(runUntil([&] { return task() == prepare; }, 300));
  // Read once the preparation is reached. These are the values the failure must keep, both in the
  // tool and in the ECU.
  const double gain = v.GasGain, offset = v.GasOffset;
  ASSERT_TRUE(runUntil([&] { return f.Label3.text() == "M240"; }, 100));
  EXPECT_EQ(f.Label3.foreColor(), Color::palette(kLightRed));
  EXPECT_EQ((loaded ? f.Frame24 : f.Frame23).backColor(), Color::palette(kLightRed));
  EXPECT_EQ(next(), prepare);
  EXPECT_EQ(s.CalibrationChanged, changed);
  EXPECT_EQ(v.GasGain, gain);
  EXPECT_EQ(v.GasOffset, offset);
  // Start stays disabled until the leaving sequence has run.
  EXPECT_FALSE(f.Command60.enabled());
  // The leaving sequence puts the cylinders back on petrol and stops the
  // stream; the ECU holds the values the tool shows.
  waitFrames(4);
  loop.runForMs(50);
  EXPECT_FALSE(ecu.streaming());
  EXPECT_TRUE(f.Command60.enabled());
  // The ECU's words are turned back into gain and offset, so the tool's shown values and the ECU's
  // table can be compared within 1e-3.
  EXPECT_NEAR(ecusim::gainOfWord(ecu.table[ecusim::kGainWord[0]]), gain, 1e-3);
  EXPECT_NEAR(ecusim::offsetOfWord(ecu.table[ecusim::kOffsetWord[0]]), offset, 1e-3);
  EXPECT_EQ(f.Label3.text(), "M240");
}

// The name generator gives each instance a readable name, Unloaded or Loaded, in place of a bare
// index.
INSTANTIATE_TEST_SUITE_P(BothHalves, RefusingEcu, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Loaded" : "Unloaded"; });
