// The factory default file (.mrt), read over a zeroed start.
#include "config/default_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FieldReader reader = FieldReader::fromText(fuzz::text(data, size));
  (void)default_file::read(reader, default_file::Defaults{});
  return 0;
}
