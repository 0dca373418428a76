// Start-up's language loading with "header.lng" replaced by the input.
#include "language_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::loadLanguageWith("header", "header.lng", fuzz::text(data, size));
}
