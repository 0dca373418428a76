#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What a test program file's sent items hold: every value 0 to 255 occurs.
inline std::vector<std::uint8_t> programBytes() {
  std::vector<std::uint8_t> p(24000);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 13 + 5) & 0xFF);
  return p;
}

// A program file in the layout of the update, with `extra` items after it;
// line `badLine` (1-based) holds `bad` instead.
inline void writeProgramFile(const std::filesystem::path& file, int extra = 0, int badLine = 0,
                             const std::string& bad = "") {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const auto bytes = programBytes();
  int line = 0, sent = 0;
  auto item = [&](int v) {
    ++line;
    out << (line == badLine ? bad : std::to_string(v)) << "\r\n";
  };
  for (int n = 0; n < 40; ++n) item(7);
  for (int g = 0; g < 25; ++g) {
    for (int n = 0; n < 960; ++n) item(bytes[sent++]);
    for (int n = 0; n < 20; ++n) item(200);
  }
  for (int n = 0; n < extra; ++n) item(99);
}
