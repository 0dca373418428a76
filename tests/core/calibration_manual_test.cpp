/*
 * Exercises the manual bank moves and the calibration time text helpers through tables of cases. A
 * gain move puts the slider value over 100 as the new gain and picks the offset that keeps an idle
 * gas time, normally (IdlePetrolTime - RefOffset) x RefGain. An offset move shifts that pivot for
 * later gain moves once the caller copies it into the bank. Slider and box helpers turn values
 * into whole positions or percentages, and a typed idle petrol time is kept or taken by the form
 * of its text.
 */
#include <gtest/gtest.h>

#include "calibration/manual_moves.h"
#include "calibration/time_text.h"

using namespace calibration;

namespace {

// RefGain 1.0, RefOffset 0.5 ms, idle petrol time 2.5 ms; last accepted 1.1 / 0.7.
CalibrationValues reference(double refGain = 1.0) {
  // With these values the gain pivot is (2.5 - 0.5) x 1.0 = 2.0 ms, so slider 125 gives an offset
  // of 2.5 - 2.0 / 1.25 = 0.9.
  CalibrationValues v;
  v.RefGain = refGain;
  v.RefOffset = 0.5;
  v.IdlePetrolTime = 2.5;
  v.GasGain = 1.1;
  v.GasOffset = 0.7;
  return v;
}

}  // namespace

TEST(ManualGainMove, KeepsTheIdleGasTimeOrIsRefusedBeyondSixMs) {
  struct Case {
    double slider;
    bool accepted;
    double gain, offset;
  };
  // Slider 20 would need 2.5 - 2.0 / 0.2 = -7.5 ms and is refused, while 25 needs -5.5 and passes.
  // A refused move reports the last accepted pair handed to bank1 (1.1 / 0.7), and the 400 case
  // shows the offset coming back with two decimals.
  const Case cases[] = {
      {125, true, 1.25, 0.9},                          // ((1.25 - 1) x 2.5 + 1 x 0.5) / 1.25
      {25, true, 0.25, -5.5},  {20, false, 1.1, 0.7},  // would need -7.5 ms: the last accepted pair
      {5, false, 1.1, 0.7},                            // limited to 0.1, which needs -17.5 ms
      {400, true, 3.95, 1.99},                         // limited to 3.95; 2.5 - 2 / 3.95 = 1.9937
      {100, true, 1.0, 0.5},
  };
  const ManualBank bank = bank1(reference(), 1.1, 0.7);
  for (const Case& c : cases) {
    const GainMove move = moveGain(bank, c.slider);
    EXPECT_EQ(move.accepted, c.accepted) << c.slider;
    EXPECT_DOUBLE_EQ(move.GasGain, c.gain) << c.slider;
    EXPECT_DOUBLE_EQ(move.GasOffset, c.offset) << c.slider;
  }
}

// Both values lie under the 0.1 lower gain limit seen in the table above, so the pivot comes from
// the present pair instead of the reference.
TEST(ManualGainMove, AnUnusableReferenceGainPivotsOnThePresentPair) {
  for (double refGain : {0.0, 0.05}) {
    const GainMove move = moveGain(bank1(reference(refGain), 1.1, 0.7), 220);
    ASSERT_TRUE(move.accepted) << refGain;
    // Gas-side time of the present pair: (2.5 - 0.7) x 1.1 = 1.98.
    EXPECT_DOUBLE_EQ(move.GasOffset, 1.6) << refGain;  // 2.5 - 1.98 / 2.2
  }
}

TEST(ManualOffsetMove, MovesThePivotForLaterGainMoves) {
  ManualBank bank = bank1(reference(), 1.1, 0.7);
  const OffsetMove offset = moveOffset(bank, -50);
  EXPECT_DOUBLE_EQ(offset.GasOffset, -0.5);
  EXPECT_DOUBLE_EQ(offset.IdleGasTime, 3.3);  // (2.5 + 0.5) x 1.1
  // Only after these two copies does the next gain move pivot on 3.3 ms rather than on the
  // reference's 2.0.
  bank.GasOffset = offset.GasOffset;
  bank.IdleGasTime = offset.IdleGasTime;
  EXPECT_DOUBLE_EQ(moveGain(bank, 150).GasOffset, 0.3);  // 2.5 - 3.3 / 1.5
}

TEST(ManualGainMove, Bank2PivotsOnItsOwnIdleGasTime) {
  CalibrationValues v;
  v.IdlePetrolTime2 = 3;
  v.GasGain2 = 1;
  v.GasOffset2 = 0.5;
  v.RefGain = 2;  // bank 1's reference plays no part
  const GainMove move = moveGain(bank2(v, 2.5, 1, 0.5), 200);
  ASSERT_TRUE(move.accepted);
  EXPECT_DOUBLE_EQ(move.GasOffset, 1.75);  // 3 - 2.5 / 2
}

// Gain positions are the gain x 100 held to 10..395, and offset positions are the offset in ms x
// 100 held to -600..600, with -12.5 shown as -12.
TEST(ManualSliders, ValuesBeyondTheRangeStayAtTheEnds) {
  struct Case {
    int position, expected;
  };
  for (const Case& c :
       {Case{gainSliderPosition(1.234), 123}, Case{gainSliderPosition(3.99), 395},
        Case{gainSliderPosition(0.05), 10}, Case{offsetSliderPosition(-0.125), -12},
        Case{offsetSliderPosition(9.5), 600}, Case{offsetSliderPosition(-10), -600}})
    EXPECT_EQ(c.position, c.expected);
}

TEST(ManualBoxes, ChangeSinceEntryInWholePercent) {
  EXPECT_EQ(changeSinceEntry(1.25, 1.0), 25);
  EXPECT_EQ(changeSinceEntry(0.985, 1.0), -2);
  EXPECT_EQ(changeSinceEntry(1.25, 0), std::nullopt);
}

// A second character other than '.' or ',' refuses the text, so two-digit times, a leading space
// and '-.5' keep the old value. A value equal to the old one, zero, or no number at all also
// reports no change.
TEST(TypedIdlePetrolTime, TheSecondCharacterDecidesAndTheRangeIsChecked) {
  struct Case {
    const char* text;
    double value;
    bool changed;
  };
  const double old = 2.5;
  const Case cases[] = {
      {"3.10", 3.1, true},    {"3,10", 3.1, true},    {"2,45", 2.45, true}, {"7", 7, true},
      {"10.5", old, false},   {"12.5", old, false},   {" 3.1", old, false}, {"2.5", old, false},
      {"0.0", old, false},    {"-.5", old, false},    {"", old, false},     {"x", old, false},
      {"32.767", old, false}, {"9.999", 9.999, true}, {"3.", 3, true},
  };
  for (const Case& c : cases) {
    const TypedTime t = typedIdlePetrolTime(c.text, old);
    EXPECT_DOUBLE_EQ(t.value, c.value) << c.text;
    EXPECT_EQ(t.changed, c.changed) << c.text;
  }
}

// Non-negative values get a leading space where negatives get '-', and rounding can carry, as
// 2.999 does to 3.00.
TEST(CalibrationTimeText, TwoDecimalsWithAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{3.25, " 3.25"}, Case{3.5, " 3.50"}, Case{3, " 3.00"}, Case{0, " 0.00"},
                        Case{-1.5, "-1.50"}, Case{-2, "-2.00"}, Case{12.05, " 12.05"},
                        Case{3.004, " 3.00"}, Case{2.999, " 3.00"}})
    EXPECT_EQ(twoDecimalTime(c.value), c.text) << c.value;
}
