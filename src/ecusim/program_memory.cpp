#include "ecusim/program_memory.h"

namespace ecusim {

namespace {

constexpr std::uint8_t kErased = 0xFF;

// Contents of the program shipped in a new ECU: any bytes will do, as long as
// they are not all alike.
std::vector<std::uint8_t> shippedProgram() {
  std::vector<std::uint8_t> p(ProgramMemory::kSize);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  return p;
}

}  // namespace

ProgramMemory::ProgramMemory(bool installed)
    : bytes_(installed ? shippedProgram() : std::vector<std::uint8_t>(kSize, kErased)),
      installed_(installed) {}

void ProgramMemory::open(Nanos now) {
  bytes_.assign(kSize, kErased);
  installed_ = false;
  receiving_ = true;
  received_ = 0;
  lastByteAt_ = now;
}

bool ProgramMemory::take(std::uint8_t byte, Nanos now) {
  if (!receiving(now)) {
    receiving_ = false;
    return false;
  }
  lastByteAt_ = now;
  bytes_[received_++] = byte;
  if (received_ == kSize) receiving_ = false;
  return true;
}

void ProgramMemory::commit() {
  receiving_ = false;
  if (received_ == kSize) installed_ = true;
}

}  // namespace ecusim
