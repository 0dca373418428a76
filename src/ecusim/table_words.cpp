/*
 * Decodes data-table words: as a signed word 40000 is -25536, gain word 8192 is 0.5, and offset
 * word 1000 is 0.5 ms.
 */
#include "ecusim/table_words.h"

namespace ecusim {

int signedWord(std::uint16_t word) {
  return word > 32768 ? word - 65536 : word;
}

double gainOfWord(std::uint16_t word) {
  return word / 16384.0;
}

double offsetOfWord(std::uint16_t word) {
  return signedWord(word) / 2000.0;
}

}  // namespace ecusim
