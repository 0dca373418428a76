#include "config/oem_calibration.h"

#include "calibration/data_table.h"
#include "lang/messages.h"

namespace config {

OemPressureCheck checkOemPressures(double idleMbar, double stopMbar) {
  if (stopMbar < idleMbar || idleMbar < 150 || idleMbar > 1050)
    return OemPressureCheck::IdleOutOfRange;
  if (stopMbar < 900 || stopMbar > 1050) return OemPressureCheck::StopOutOfRange;
  return OemPressureCheck::Ok;
}

int OemCalibration::messageEntry() const {
  switch (fault) {
    case OemCalibrationFault::None:
      return msg::kCompleted;
    case OemCalibrationFault::PressuresOutOfRange:
      return msg::kLambdaPressuresOutOfRange;
    case OemCalibrationFault::TooClose:
      return msg::kLambdaReadingsTooClose;
    case OemCalibrationFault::GainOutOfRange:
      return msg::kLambdaGainOutOfRange;
  }
  return msg::kLambdaCalibrationFailed;
}

OemCalibration oemCalibration(double idleMbar, double stopMbar, double idleRaw, double stopRaw) {
  OemCalibration result;
  // The boxes may have been edited since the first step checked them.
  if (checkOemPressures(idleMbar, stopMbar) != OemPressureCheck::Ok)
    result.fault = OemCalibrationFault::PressuresOutOfRange;
  else if (stopRaw < idleRaw + 300)
    result.fault = OemCalibrationFault::TooClose;
  if (result.fault != OemCalibrationFault::None) return result;

  const double gain = (stopMbar - idleMbar) * 1.68 / (stopRaw - idleRaw);
  // A gain the ECU cannot hold would not meet both points once limited.
  if (gain > 3.9 || gain < 0.05) {
    result.fault = OemCalibrationFault::GainOutOfRange;
    return result;
  }
  const double offset = idleRaw * gain - (idleMbar - 100) * 1.68;
  result.gainWord = data_table::gainWord(gain);
  // Rounded before the two's complement, so -0.3 is 0, not 65536.
  result.offsetWord = data_table::signedWord(offset, 1);
  return result;
}

}  // namespace config
