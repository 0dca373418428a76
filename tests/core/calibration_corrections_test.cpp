/*
 * Unit tests for the pure correction functions and the value frames they produce. offsetCorrection
 * and gainCorrection each take a CorrectionState, the current GainOffset, an optional error and
 * ControllerValues. Each returns a CorrectionResult with the next state, the new values, the
 * frames to send and a change percent. Callers must feed the returned state and values into the
 * next call, as the screen does frame by frame. The last test checks the three-byte frames built
 * from gain and offset words on each bank code.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calibration/corrections.h"
#include "calibration/value_frame.h"

using namespace calibration;

namespace {

// The defaults, interval 3 and Kp 0.5, are the ones the offset tests trace through.
ControllerValues controller(std::uint8_t interval = 3, double kp = 0.5) {
  ControllerValues c;
  c.CorrectionInterval = interval;
  c.Kp = kp;
  return c;
}

// Runs frames until a correction is made; fails when none is made in time.
CorrectionResult nextOffsetCorrection(CorrectionState& state, GainOffset& values, double error,
                                      const ControllerValues& c, double offsetBefore = 1) {
  // Returns on the first frame that sends something; 100 frames is far beyond any interval used
  // here.
  for (int frame = 0; frame < 100; ++frame) {
    const CorrectionResult r = offsetCorrection(state, values, error, c, offsetBefore);
    state = r.state;
    values = r.values;
    if (r.send != ValueFrames::None) return r;
  }
  ADD_FAILURE() << "no correction";
  return {};
}

}  // namespace

// With interval 3, frames 1 and 2 send nothing. With error 0.2 the first two corrections add the
// whole error: 0.5 → 0.7 → 0.9. After that Kp 0.5 adds 0.1 each time: 1.0, 1.1. EarlyCorrections
// stops at 2, and the interval counter returns to 0 after every correction.
TEST(OffsetCorrection, EveryIntervalTheFirstTwoWithGainOneThenKp) {
  CorrectionState state;
  GainOffset values{1.2, 0.5};
  const ControllerValues c = controller(3, 0.5);
  for (int frame = 1; frame < 3; ++frame) {
    const CorrectionResult r = offsetCorrection(state, values, 0.2, c, 0.5);
    EXPECT_EQ(r.send, ValueFrames::None) << frame;
    EXPECT_EQ(r.values.GasOffset, 0.5) << frame;
    state = r.state;
  }
  struct Step {
    double offset;
    std::uint8_t early;
  };
  for (const Step& s : {Step{0.7, 1}, Step{0.9, 2}, Step{1.0, 2}, Step{1.1, 2}}) {
    const CorrectionResult r = nextOffsetCorrection(state, values, 0.2, c);
    EXPECT_EQ(r.send, ValueFrames::Offset);
    EXPECT_NEAR(r.values.GasOffset, s.offset, 1e-12);
    EXPECT_EQ(r.state.EarlyCorrections, s.early);
    EXPECT_EQ(r.state.CorrectionCounter, 0);
    EXPECT_EQ(r.values.GasGain, 1.2);
  }
}

// The step is 0.5 → 0.7. With base 0.5 the change is (0.5 − 0.7) / 0.5 = −40 %, and half of that
// is −20. With base −0.5 it is (−0.5 − 0.7) / −0.5 = 240 %, giving 120. A zero base has no
// percent, yet the frame is still sent.
TEST(OffsetCorrection, ChangePercentIsHalfTheRelativeChangeAndEmptyForAZeroBase) {
  struct Case {
    double offsetBefore;
    std::optional<double> percent;
  };
  for (const Case& c : {Case{0.5, -20}, Case{-0.5, 120}, Case{0, std::nullopt}}) {
    CorrectionState state;
    GainOffset values{1, 0.5};
    // 0.5 -> 0.7
    const CorrectionResult r =
        nextOffsetCorrection(state, values, 0.2, controller(), c.offsetBefore);
    EXPECT_EQ(r.ChangePercent, c.percent) << c.offsetBefore;
    EXPECT_EQ(r.send, ValueFrames::Offset) << "sent whatever the box shows";
  }
}

TEST(OffsetCorrection, AMissingErrorChangesAndSendsNothing) {
  CorrectionState state;
  GainOffset values{1, 0.5};
  const ControllerValues c = controller(1);
  // A missing error is not counted as one of the two gain-one corrections.
  const CorrectionResult r = offsetCorrection(state, values, std::nullopt, c, 0.5);
  EXPECT_EQ(r.send, ValueFrames::None);
  EXPECT_EQ(r.values.GasOffset, 0.5);
  EXPECT_EQ(r.state.EarlyCorrections, 0) << "the gain-one corrections are kept for real errors";
}

TEST(OffsetCorrection, AnOffsetBeyondItsWordIsLimited) {
  CorrectionState state;
  GainOffset values{1, 16};
  // Starting from 16 with error 5, the offset is held at the edges of its signed word: 16.384 on
  // the way up, −16.3835 on the way down.
  const CorrectionResult up = nextOffsetCorrection(state, values, 5, controller(1));
  EXPECT_DOUBLE_EQ(up.values.GasOffset, 16.384);
  state = {};
  values = {1, -16};
  const CorrectionResult down = nextOffsetCorrection(state, values, -5, controller(1));
  EXPECT_DOUBLE_EQ(down.values.GasOffset, -16.3835);
  // What the tool keeps is what the ECU gets: no wrap to the other sign.
  EXPECT_EQ(offsetFrame(ValueCode::Offset, down.values.GasOffset), (ValueFrame{0x01, 0x63, 0x80}));
}

TEST(GainCorrection, LimitsTheGainAndThePivotedOffset) {
  struct Case {
    const char* what;
    double gain, error, idlePetrol, idleGas;
    double expectedGain, expectedOffset;
  };
  // The offset pivots on the idle times: Q = idlePetrol − idleGas / M. The gain is held within 0.1
  // to 3.95 and the offset within −10 to 10. For example, 12 − 0.2 / 0.2 = 11 is held to 10, and 3
  // − 3.12 / 0.1 = −28.2 is held to −10.
  const Case cases[] = {
      {"plain step about the pivot", 1.0, -0.25, 3.0, 3.12, 1.05, 3.0 - 3.12 / 1.05},
      {"gain stops at 3.95", 3.9, -5, 3.0, 3.12, 3.95, 3.0 - 3.12 / 3.95},
      {"gain stops at 0.1, offset at -10", 0.5, 10, 3.0, 3.12, 0.1, -10},
      {"offset stops at +10", 0.2, 0, 12.0, 0.2, 0.2, 10},
      {"a huge error gives 3.95", 1.0, -std::numeric_limits<double>::max(), 3.0, 3.12, 3.95,
       3.0 - 3.12 / 3.95},
  };
  const ControllerValues c = controller(1, 0.5);
  for (const Case& k : cases) {
    const CorrectionResult r =
        gainCorrection({}, {k.gain, 0.3}, k.error, c, 1.0, k.idlePetrol, k.idleGas);
    EXPECT_EQ(r.send, ValueFrames::GainThenOffset) << k.what;
    EXPECT_NEAR(r.values.GasGain, k.expectedGain, 1e-12) << k.what;
    EXPECT_NEAR(r.values.GasOffset, k.expectedOffset, 1e-12) << k.what;
  }
}

TEST(GainCorrection, WaitsForTheIntervalAndNeedsAnError) {
  const ControllerValues c = controller(2, 0.5);
  // With interval 2, the first call only counts to 1. The call with a missing error sends nothing
  // and keeps the gain. The next call with error −0.5 sends the gain and then the offset.
  CorrectionResult r = gainCorrection({}, {1, 0}, -0.25, c, 1, 3, 3);
  EXPECT_EQ(r.send, ValueFrames::None);
  EXPECT_EQ(r.state.CorrectionCounter, 1);
  const CorrectionResult missing = gainCorrection(r.state, {1, 0}, std::nullopt, c, 1, 3, 3);
  EXPECT_EQ(missing.send, ValueFrames::None);
  EXPECT_EQ(missing.values.GasGain, 1);
  r = gainCorrection(r.state, {1, 0}, -0.5, c, 1, 3, 3);
  EXPECT_EQ(r.send, ValueFrames::GainThenOffset);
  EXPECT_EQ(r.ChangePercent, 5);  // 1 -> 1.1: half of 10 %
  // A zero base gives no change percent.
  EXPECT_EQ(gainCorrection({}, {1, 0}, -0.25, controller(1), 0, 3, 3).ChangePercent, std::nullopt);
}

TEST(ValueFrames, WordsAndCodesOnTheWire) {
  struct Case {
    const char* what;
    ValueFrame frame, expected;
  };
  // Each case pairs a value and bank code with the three bytes expected on the wire. The last case
  // shows that a value beyond the word is limited.
  const Case cases[] = {
      {"Q -0.5 ms", offsetFrame(ValueCode::Offset, -0.5), {0x18, 0x63, 0xFC}},
      {"M 1.0", gainFrame(ValueCode::Gain, 1.0), {0x00, 0x2C, 0x40}},
      {"M 3.95 on bank 1", gainFrame(gainCode(1), 3.95), {0xCD, 0x2A, 0xFC}},
      {"M 0.1 on bank 2", gainFrame(gainCode(2), 0.1), {0x66, 0x28, 0x06}},
      {"Q +10 ms on bank 1", offsetFrame(offsetCode(1), 10), {0x20, 0x60, 0x4E}},
      {"Q -10 ms on bank 2", offsetFrame(offsetCode(2), -10), {0xE0, 0x5E, 0xB1}},
      {"Q beyond the word", offsetFrame(ValueCode::Offset, 40), {0x00, 0x63, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.frame, c.expected) << c.what;
}
