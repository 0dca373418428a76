// The program file read before an update sends anything.
#include "fuzz_support.h"
#include "tools/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tools::ProgramFile p = tools::parseProgram(fuzz::text(data, size));
  // A usable file is exactly the bytes to send; an unusable one sends nothing.
  const bool usable = p.problem == tools::ProgramFile::Problem::None;
  if (usable && p.bytes.size() != static_cast<std::size_t>(tools::kProgramBytes)) __builtin_trap();
  return 0;
}
