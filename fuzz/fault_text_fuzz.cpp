// Start-up's language loading with "arizaen.mil" replaced by the input.
#include "language_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::loadLanguageWith("fault_text", "arizaen.mil", fuzz::text(data, size));
}
