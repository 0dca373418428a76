// The field rule every text file of the tool is read with.
#include "common/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FieldReader reader = FieldReader::fromText(fuzz::text(data, size));
  int lastLine = 0;
  while (auto item = reader.next()) {
    // Items and lines only ever move forward.
    if (reader.line() < lastLine || item->size() > size) __builtin_trap();
    lastLine = reader.line();
  }
  return 0;
}
