// Start-up's language loading with "status.lng" replaced by the input.
#include "language_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::loadLanguageWith("status", "status.lng", fuzz::text(data, size));
}
