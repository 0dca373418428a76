/*
 * Drives the simulated ECU through program updates the way the tool paces them. `sendProgram`
 * opens the program area and sends the image in blocks. `readBack` asks for what was stored, and
 * `answerToStartLive` shows whether a program runs. An update must be committed with E9 E9 E9
 * before the live request gets frames instead of the no-program answer. The tests also cover a
 * stream cut short by opening the program area, a stored byte corrupted by a fault, an ECU that
 * starts with no program, an update that stops partway, and the simulator images shipped with the
 * tool. The images are read from text files and split into the bytes the tool sends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ecusim_bench.h"

using ecusim_bench::Bench;
using ecusim_bench::kSecond;
using platform::kMillisecond;
using platform::Nanos;

using Bytes = std::vector<std::uint8_t>;

namespace {

// 24000 bytes is 50 full blocks of 480, so the last block of a full image is never short.
constexpr std::size_t kProgramBytes = 24000;
constexpr std::size_t kBlock = 480;
const Bytes kLiveRequest{0xAA, 0x37, 0x02};
// This is the echo of the live request followed by 0xFF. It is what every test here expects while
// no program is installed.
const Bytes kNoProgramAnswer{0xAA, 0x37, 0x02, 0xFF};

Bytes pattern() {
  Bytes p(kProgramBytes);
  // 13 is odd, so over any 256 consecutive indices i * 13 + 5 takes every byte value once. For
  // example i = 0, 1, 2 give 5, 18, 31. A dropped or shifted byte therefore shows in the
  // read-back.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 13 + 5) & 0xFF);
  return p;
}

void sendBytes(Bench& b, const Bytes& bytes) {
  // All bytes are written to the port without running the loop between them, so a block arrives as
  // one burst.
  for (std::uint8_t v : bytes) b.port.write(v);
}

// The send phase of a program update as the tool paces it: the opening, 2 s,
// then blocks of 480 bytes 650 ms apart, then 1 s.
void sendProgram(Bench& b, const Bytes& program) {
  b.send({0xA3, 0xA3, 0xA3});
  b.runFor(2 * kSecond);
  // min keeps a shorter final block inside the vector. It also lets the incomplete-update test
  // pass a 4800-byte prefix, which is exactly 10 blocks.
  for (std::size_t at = 0; at < program.size(); at += kBlock) {
    sendBytes(b,
              Bytes(program.begin() + at, program.begin() + std::min(at + kBlock, program.size())));
    b.runFor(650 * kMillisecond);
  }
  b.runFor(kSecond);
}

// What the ECU sends after 3F 3F 3F, until the line is quiet.
Bytes readBack(Bench& b) {
  const Nanos t0 = b.loop.now();
  b.send({0x3F, 0x3F, 0x3F});
  // The result is the three-byte echo plus whatever the ECU sent within 30 s. For a full image
  // that is 3 + 24000 = 24003 bytes.
  b.runFor(30 * kSecond);
  return b.received(t0);
}

// What the ECU answers to a live-data request within `wait`.
Bytes answerToStartLive(Bench& b, Nanos wait) {
  const Nanos t0 = b.loop.now();
  b.startLive();
  b.runFor(wait);
  return b.received(t0);
}

// Builds the expected read-back: the three 0x3F echo bytes of the command, then the program copied
// from index 3.
Bytes withEcho(const Bytes& program) {
  Bytes out(3 + program.size(), 0x3F);
  std::copy(program.begin(), program.end(), out.begin() + 3);
  return out;
}

}  // namespace

TEST(EcuProgram, UpdateRoundTripRunsTheNewProgramOnlyAfterTheCommit) {
  Bench b;
  EXPECT_TRUE(b.ecu.program().installed());
  const Bytes program = pattern();
  sendProgram(b, program);
  // Once the image is in, the old program no longer counts as installed, and every byte has been
  // counted as received.
  EXPECT_FALSE(b.ecu.program().installed());
  EXPECT_EQ(b.ecu.program().received(), kProgramBytes);

  const Bytes back = readBack(b);
  ASSERT_EQ(back.size(), 3 + kProgramBytes);
  EXPECT_EQ(back, withEcho(program));
  // The stored image is complete, but until the commit the ECU still answers as if it had no
  // program.
  EXPECT_EQ(answerToStartLive(b, 2 * kSecond), kNoProgramAnswer);  // not yet committed

  b.send({0xE9, 0xE9, 0xE9});
  b.runFor(100 * kMillisecond);
  EXPECT_TRUE(b.ecu.program().installed());
  const Bytes live = answerToStartLive(b, kSecond);
  // A running program answers with more than the echo plus 48 bytes, and the byte after the echo
  // is 0xE1.
  ASSERT_GT(live.size(), 3u + 48u);
  EXPECT_EQ(live[3], 0xE1);
  EXPECT_TRUE(b.ecu.streaming());
}

TEST(EcuProgram, OpeningTheProgramAreaEndsARunningStream) {
  Bench b;
  b.startLive();
  b.keepAliveEvery(kSecond);
  b.runFor(2 * kSecond);
  b.send({0xA3, 0xA3, 0xA3});
  b.runFor(100 * kMillisecond);
  EXPECT_FALSE(b.ecu.streaming());
}

TEST(EcuProgram, CorruptedByteMakesTheReadBackDifferInThatByteOnly) {
  // nullopt builds the bench without an engine. The fault flips a bit of one stored byte, and the
  // loop checks that it is only the low bit of byte 12345.
  Bench b(std::nullopt);
  b.ecu.faults.corruptStoredProgramByte = 12345;
  const Bytes program = pattern();
  sendProgram(b, program);
  const Bytes back = readBack(b);
  ASSERT_EQ(back.size(), 3 + kProgramBytes);
  int differences = 0;
  for (std::size_t i = 0; i < kProgramBytes; ++i) {
    if (back[3 + i] == program[i]) continue;
    ++differences;
    EXPECT_EQ(i, 12345u);
    EXPECT_EQ(back[3 + i], program[i] ^ 0x01);
  }
  EXPECT_EQ(differences, 1);
}

TEST(EcuProgram, WithoutAProgramOnlyTheLoaderAnswers) {
  // The ECU starts with no program on a four-cylinder mask, so the live request only ever gets the
  // no-program answer.
  Bench b(ecusim::EngineSettings{}, 15, ecusim::StartWith::NoProgram);
  EXPECT_FALSE(b.ecu.program().installed());
  EXPECT_EQ(answerToStartLive(b, 5 * kSecond), kNoProgramAnswer);
  EXPECT_FALSE(b.ecu.streaming());

  struct Case {
    Bytes frame;
    std::size_t answerLength;  // echo included
  };
  // Each command must be echoed. Only the two AA reads answer more: one byte, then 81 or 84 bytes.
  for (const Case& c :
       {Case{{0xAA, 0x4D, 0x02}, 3}, Case{{0x16, 0x16, 0x01}, 3}, Case{{0x21, 0x21, 0x14}, 3},
        Case{{0x29, 0x79, 0x1F}, 3}, Case{{0xAA, 0x42, 0x02}, 3 + 1 + 81},
        Case{{0xAA, 0x58, 0x02}, 3 + 1 + 84}}) {
    const Nanos t0 = b.loop.now();
    sendBytes(b, c.frame);
    b.runFor(3 * kSecond);
    const Bytes got = b.received(t0);
    EXPECT_EQ(got.size(), c.answerLength) << int(c.frame[1]);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 3), c.frame) << int(c.frame[1]);
  }
  // 21 21 14 starts test mode on an ECU with a program, as the service tests show, but here it
  // must not.
  EXPECT_EQ(b.ecu.service().testModeStarts, 0);

  // A full update and commit then bring the live stream back, shown by 0xE1 after the echo.
  sendProgram(b, pattern());
  b.send({0xE9, 0xE9, 0xE9});
  b.runFor(100 * kMillisecond);
  EXPECT_EQ(answerToStartLive(b, kSecond)[3], 0xE1);
}

TEST(EcuProgram, IncompleteUpdateLeavesTheEcuWithoutAProgram) {
  Bench b(std::nullopt);
  const Bytes program = pattern();
  // Only the first 10 blocks are sent, followed by the usual 1 s of quiet.
  sendProgram(b, Bytes(program.begin(), program.begin() + 10 * kBlock));
  // Waits a further 3 s so the ECU stops treating the incoming bytes as program data.
  b.runFor(3 * kSecond);  // the sender gives up
  EXPECT_FALSE(b.ecu.program().receiving(b.loop.now()));

  const Bytes back = readBack(b);  // taken as a command again, not as program data
  ASSERT_EQ(back.size(), 3 + kProgramBytes);
  // The stored area keeps the 4800 bytes that came in. The rest reads as 0xFF, but the read-back
  // is still the full 24000 bytes.
  EXPECT_TRUE(std::equal(program.begin(), program.begin() + 10 * kBlock, back.begin() + 3));
  EXPECT_TRUE(std::all_of(back.begin() + 3 + 10 * kBlock, back.end(),
                          [](std::uint8_t v) { return v == 0xFF; }));
  b.send({0xE9, 0xE9, 0xE9});
  b.runFor(100 * kMillisecond);
  // A commit after a partial image must leave the ECU without a program.
  EXPECT_FALSE(b.ecu.program().installed());
  EXPECT_EQ(answerToStartLive(b, kSecond), kNoProgramAnswer);
}

namespace {

// The items of a program file, one whole number a line, each line ended by CR LF.
std::optional<std::vector<int>> readItems(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<int> items;
  std::string line;
  // getline splits on LF only, so every line must still end in the CR, which is removed before
  // parsing. An empty line, a line without CR, trailing text after the number, or a value outside
  // 0..255 makes the whole file invalid.
  while (std::getline(text, line)) {
    if (line.empty() || line.back() != '\r') return std::nullopt;
    line.pop_back();
    std::size_t used = 0;
    const int v = std::stoi(line, &used);
    if (used != line.size() || v < 0 || v > 255) return std::nullopt;
    items.push_back(v);
  }
  return items;
}

std::string textOf(const std::vector<int>& items, std::size_t from, std::size_t count) {
  std::string s;
  // Each item becomes one char, so the header and markers can be compared as text.
  for (std::size_t i = from; i < from + count; ++i) s += static_cast<char>(items[i]);
  return s;
}

}  // namespace

TEST(EcuProgram, ShippedSimulatorImagesPassTheUpdate) {
  const std::filesystem::path shipped = ECUTOOL_DATA_DIR;
  for (int cylinders : {4, 6, 8}) {
    const std::string name = "SIMULATOR-TEST-IMAGE-" + std::to_string(cylinders) + "cyl.vk3m";
    const auto items = readItems(shipped / ("TIP" + std::to_string(cylinders)) / name);
    ASSERT_TRUE(items) << name;
    // 40 header items plus 25 groups of 980 items give 24540. The program is 25 * 960 = 24000
    // bytes, the same as kProgramBytes.
    ASSERT_EQ(items->size(), 24540u) << name;
    EXPECT_EQ(textOf(*items, 0, 40),
              "SIMULATOR TEST IMAGE " + std::to_string(cylinders) + " CYL - NOT FOR ECU")
        << name;

    // 40 header items, then 25 groups of 960 bytes sent and 20 items kept back.
    Bytes program;
    for (std::size_t group = 0; group < 25; ++group) {
      // Each group starts 980 items after the previous one, skipping the 20 marker items. For
      // example, group 1 starts at item 1020.
      const std::size_t at = 40 + group * 980;
      for (std::size_t i = at; i < at + 960; ++i) program.push_back((*items)[i]);
      EXPECT_EQ(textOf(*items, at + 960, 20), "SIMULATOR TEST IMAGE") << name << " " << group;
    }
    // The mask has one bit per cylinder: 15, 63 and 255 for 4, 6 and 8 cylinders.
    Bench b(std::nullopt, cylinders == 4 ? 15 : cylinders == 6 ? 63 : 255);
    sendProgram(b, program);
    EXPECT_EQ(readBack(b), withEcho(program)) << name;
  }
}
