/*
 * Tests the pure lambda and OEM-calibration helpers. These cover connection and RPM-signal options
 * read from and written to flag arrays, and the RPM-scaling button rules with the scale the page
 * applies over what the ECU already has. They also cover the pressure check before calibrating and
 * the two-point calibration's gain and offset words, with one message entry per fault.
 */
#include <gtest/gtest.h>

#include "config/lambda_options.h"
#include "config/oem_calibration.h"
#include "lang/messages.h"

using namespace config;

TEST(SettingsLambda, ConnectionFromTheFlags) {
  struct Case {
    std::uint8_t flag1, flag15;
    LambdaConnection connection;
  };
  // Flag 1 alone means connected and both flags mean OEM; flag 15 without flag 1 still reads as
  // not connected.
  for (const Case& c :
       {Case{0, 0, LambdaConnection::NotConnected}, Case{0, 1, LambdaConnection::NotConnected},
        Case{1, 0, LambdaConnection::Connected}, Case{1, 1, LambdaConnection::Oem}}) {
    Flags flags{};
    flags[1] = c.flag1;
    flags[15] = c.flag15;
    EXPECT_EQ(lambdaConnection(flags), c.connection) << int{c.flag1} << int{c.flag15};
    // Starting with flag 15 set shows that selecting a connection rewrites both flags, so it
    // always reads back as chosen.
    Flags chosen{};
    chosen[15] = 1;
    selectLambdaConnection(chosen, c.connection);
    EXPECT_EQ(lambdaConnection(chosen), c.connection);
  }
  Flags flags{};
  flags[15] = 1;
  selectLambdaConnection(flags, LambdaConnection::NotConnected);
  EXPECT_EQ(flags[15], 0);

  Flags2 flags2{};
  selectRpmSignalOption(flags2, 1);
  EXPECT_EQ(flags2[1], 1);
  EXPECT_EQ(rpmSignalOption(flags2), 1);
  selectRpmSignalOption(flags2, 0);
  EXPECT_EQ(rpmSignalOption(flags2), 0);
}

TEST(SettingsLambda, ScalingButtonsFollowTheBits) {
  using B = ScalingButton;
  struct Case {
    RpmScaling before;
    ScalingButton button;
    std::optional<RpmScaling> after;
  };
  for (const Case& c : {
           // A press that would keep the present state returns nullopt: halving when only scaled
           // is set, doubling when both bits are.
           Case{{0, 0}, B::Halve, RpmScaling{1, 0}},
           Case{{0, 1}, B::Halve, RpmScaling{1, 0}},
           Case{{1, 1}, B::Halve, RpmScaling{0, 1}},
           Case{{1, 0}, B::Halve, std::nullopt},
           Case{{0, 0}, B::Double, RpmScaling{1, 1}},
           Case{{0, 1}, B::Double, RpmScaling{1, 1}},
           Case{{1, 0}, B::Double, RpmScaling{0, 0}},
           Case{{1, 1}, B::Double, std::nullopt},
       })
    EXPECT_EQ(pressedScaling(c.before, c.button), c.after)
        << int{c.before.scaled} << int{c.before.doubled} << (c.button == B::Halve ? " /2" : " x2");

  Flags2 flags2{};
  setRpmScaling(flags2, {1, 1});
  EXPECT_EQ(flags2[2], 1);
  EXPECT_EQ(flags2[3], 1);
  EXPECT_EQ(rpmScaling(flags2), (RpmScaling{1, 1}));
}

TEST(SettingsLambda, RpmScaleIsPendingOverWhatTheEcuHas) {
  // rpmScale divides the pending scaling by the one the ECU has: halved over normal is 0.5, normal
  // over halved is 2, and {1, 1} over halved is 4.
  const RpmScaling normal{};
  const RpmScaling halved = *pressedScaling(normal, ScalingButton::Halve);
  EXPECT_DOUBLE_EQ(rpmScale(halved, normal), 0.5);
  EXPECT_FALSE(pressedScaling(halved, ScalingButton::Halve));  // the second press does nothing
  const RpmScaling back = *pressedScaling(halved, ScalingButton::Double);
  EXPECT_EQ(back.scaled, 0);
  EXPECT_DOUBLE_EQ(rpmScale(back, normal), 1);
  // Once written, the ECU scales itself: the page no longer does.
  EXPECT_DOUBLE_EQ(rpmScale(halved, halved), 1);
  // The ECU halves; doubling from there goes back to normal: the page doubles.
  EXPECT_DOUBLE_EQ(rpmScale(*pressedScaling(halved, ScalingButton::Double), halved), 2);
  EXPECT_DOUBLE_EQ(rpmScale(RpmScaling{1, 1}, halved), 4);
}

TEST(SettingsLambda, PressureCheckBeforeCalibrating) {
  struct Case {
    double idle, stop;
    OemPressureCheck check;
  };
  // Idle 149 and 1051 fail while 150 passes; stop 899 and 1051 fail while 900 passes; idle above
  // stop fails and equal passes. Idle is checked first: 1051/1060 reports idle although stop is
  // out too.
  for (const Case& c :
       {Case{350, 1000, OemPressureCheck::Ok}, Case{1000, 1000, OemPressureCheck::Ok},
        Case{150, 900, OemPressureCheck::Ok}, Case{149, 1000, OemPressureCheck::IdleOutOfRange},
        Case{1000, 950, OemPressureCheck::IdleOutOfRange},
        Case{1051, 1060, OemPressureCheck::IdleOutOfRange},
        Case{350, 899, OemPressureCheck::StopOutOfRange},
        Case{350, 1051, OemPressureCheck::StopOutOfRange}})
    EXPECT_EQ(checkOemPressures(c.idle, c.stop), c.check) << c.idle << "/" << c.stop;
}

TEST(SettingsLambda, TwoPointCalibration) {
  using F = OemCalibrationFault;
  struct Case {
    double idle, stop, idleRaw, stopRaw;
    F fault;
    double gainWord, offsetWord;
  };
  for (const Case& c : {
           // Every failure leaves the neutral words 16384 and 0. Raw readings 299 apart are too
           // close, while 300 apart pass that check. A negative offset is stored as a 16-bit two's
           // complement word: -147 becomes 65536 - 147 = 65389.
           Case{350, 1000, 500, 1500, F::None, 17891, 126},
           Case{350, 1000, 1000, 1299, F::TooClose, 16384, 0},
           Case{150, 1000, 1000, 1300, F::GainOutOfRange, 16384, 0},  // gain 4.76
           Case{1000, 1010, 500, 1500, F::GainOutOfRange, 16384, 0},  // gain 0.0168
           Case{1000, 1000, 500, 1500, F::GainOutOfRange, 16384, 0},  // gain 0
           Case{350, 1000, 100, 500, F::None, 44728, 65389},          // offset -147
           Case{350, 1100, 500, 1500, F::PressuresOutOfRange, 16384, 0},
       }) {
    const OemCalibration cal = oemCalibration(c.idle, c.stop, c.idleRaw, c.stopRaw);
    EXPECT_EQ(cal.fault, c.fault) << c.idleRaw << "/" << c.stopRaw;
    EXPECT_EQ(cal.gainWord, c.gainWord) << c.idleRaw << "/" << c.stopRaw;
    EXPECT_EQ(cal.offsetWord, c.offsetWord) << c.idleRaw << "/" << c.stopRaw;
    // Each fault tells the fitter its own remedy.
    const int entries[] = {msg::kCompleted, msg::kLambdaPressuresOutOfRange,
                           msg::kLambdaReadingsTooClose, msg::kLambdaGainOutOfRange};
    // The lookup relies on the fault enumerators following this array's order, None first.
    EXPECT_EQ(cal.messageEntry(), entries[static_cast<int>(c.fault)]);
  }
}
