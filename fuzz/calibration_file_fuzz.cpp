// The calibration file (.clb): read, then turned into the tool's values.
#include "calibration/calibration_values.h"
#include "config/calibration_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FieldReader reader = FieldReader::fromText(fuzz::text(data, size));
  auto result = calibration_file::read(reader);
  if (auto* contents = std::get_if<calibration_file::Contents>(&result)) {
    CalibrationValues values{};
    calibration_file::decodeInto(contents->table, values);
  }
  return 0;
}
