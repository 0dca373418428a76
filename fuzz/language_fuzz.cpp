// Start-up's language loading with "English.lng" replaced by the input.
#include "language_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::loadLanguageWith("language", "English.lng", fuzz::text(data, size));
}
