#pragma once

#include <cstdint>

namespace ecusim {

// How the ECU reads the words of its data table.

// A signed word: above 32768 it stands for word - 65536.
int signedWord(std::uint16_t word);
// A gain: 16384 is 1.
double gainOfWord(std::uint16_t word);
// An offset in ms: a signed word in units of 0.5 microseconds.
double offsetOfWord(std::uint16_t word);

}  // namespace ecusim
