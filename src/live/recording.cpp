#include "live/recording.h"

#include "common/numeric.h"

namespace live {

std::vector<FieldItem> recordingHeader() {
  return {std::string("Time"),    std::string("RPM"),    std::string("Tonb."),
          std::string("Tong."),   std::string("MAP"),    std::string("P1"),
          std::string("DeltaP"),  std::string("Lambda"), std::string("Watertemp."),
          std::string("Gastemp"), std::string("Vbatt."), std::string("Comm.")};
}

std::vector<FieldItem> recordingLine(float clock, const LiveReading& r) {
  const FieldItem rpm = r.RecordedRpm ? FieldItem(*r.RecordedRpm) : std::string(kEngineOffText);
  // On petrol the gas time counts as none, whatever the frame holds.
  return {static_cast<double>(clock),
          rpm,
          r.PetrolMs[0],
          r.OnPetrol ? 0.0 : r.GasMs,
          r.MapMbar,
          r.GasPressureMbar,
          r.DeltaPMbar,
          r.LambdaVolts,
          r.WaterTempC,
          r.GasTempC,
          r.BatteryVolts,
          r.FuelWord,
          r.CorrectionMean};
}

bool Recording::start(const std::filesystem::path& file) {
  // The old file is finished first: the new one may be the same file.
  close();
  path_ = file;
  file_ = std::make_unique<FieldWriter>(file);
  if (!file_->ok()) return fail();
  return file_->writeLineThrough(recordingHeader()) || fail();
}

bool Recording::write(float clock, const LiveReading& reading) {
  // Nothing open, nothing lost: the command line prints its lines itself.
  if (!file_) return true;
  return file_->writeLineThrough(recordingLine(clock, reading)) || fail();
}

bool Recording::close() {
  if (!file_) return true;
  const bool complete = file_->close();
  if (!complete) problem_ = file_->problem();
  file_.reset();
  return complete;
}

bool Recording::fail() {
  problem_ = file_->problem();
  file_->close();
  file_.reset();
  return false;
}

}  // namespace live
