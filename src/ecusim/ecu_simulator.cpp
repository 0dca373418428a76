#include "ecusim/ecu_simulator.h"

#include <algorithm>

namespace ecusim {

namespace {

constexpr Nanos kFrameGap = 5 * platform::kMillisecond;  // a longer pause starts a new frame
constexpr std::size_t kConfigStreamLength = 96;
constexpr std::size_t kTableBlockLength = 84;

bool contains(const std::vector<int>& list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// --- Factory contents of a 4-cylinder ECU ---
std::array<std::uint8_t, 81> factoryConfig() {
  return {
      172,                  // 0: switch to gas above 40 degC
      105,                  // 1: minimum rail pressure 1000 mbar
      196,  9,              // 2, 3: switch-over at 1500 RPM (period 2500)
      0,    0,              // 4, 5
      4,                    // 6: four turns on petrol and gas together
      152,  176, 200, 224,  // 7 to 10: fuel level thresholds 1, 2, 3, 4 V
      50,                   // 11: switch delay 5.0 s
      10,                   // 12: dead time 1.0 s
      55,                   // 13: tip-in decay, from bytes 60 and 14
      20,                   // 14: tip-in resolving time 1.0 s
      0,    0,   0,   0,    // 15 to 18
      0xCC,                 // 19: cold correction, injector type 0, tip-in, tip-out
      0x21,                 // 20: switch to petrol on idle, beeper on switch-over
      190,  35,             // 21, 22: gas battery slope 9150
      136,  19,             // 23, 24: gas base time 2.5 ms
      190,  35,             // 25, 26: petrol battery slope 9150
      208,  7,              // 27, 28: petrol base time 1.0 ms
      221,  17,             // 29, 30: peak slope 4573
      28,   62,             // 31, 32: peak base 15900 (4.5 ms at 13.8 V)
      32,   78,             // 33, 34: hold slope 20000
      96,   234,            // 35, 36: hold base 60000
      100,                  // 37: drive frequency code
      20,                   // 38: tip-in stay time 1.0 s
      208,  7,              // 39, 40: injection delay 1.0 ms
      48,   117,            // 41, 42: flow constant 30000
      184,  11,             // 43, 44: gas dead time 1.5 ms
      10,   20,             // 45, 46: injector type constants
      150,  200,            // 47, 48: cold correction at 50.5 and 22.8 degC
      0,    0,              // 49, 50
      0x02,                 // 51: engine speed signal connected
      10,                   // 52: nozzle 2.00 mm
      12,   34,  56,  78,   // 53 to 56: P1 sensor constants
      0,    0,              // 57, 58
      30,                   // 59: tip-in DeltaTonP 3.0 ms
      154,                  // 60: tip-in enrichment 20 %
      100,  0,              // 61, 62: tip-out 300 RPM/s
      55,                   // 63: tip-out decay, from bytes 65 and 64
      20,                   // 64: tip-out resolving time 1.0 s
      102,                  // 65: tip-out enrichment -20 %
      20,                   // 66: tip-out stay time 1.0 s
      237,  20,             // 67, 68: switch to petrol below 700 RPM on idle
      79,   18,             // 69, 70: back above 800 RPM
      30,                   // 71: return to gas after 3.0 s
      0,                    // 72
      232,  3,              // 73, 74: double pulse 0.5 ms
      0,    0,   0,   0,    // 75 to 78
      15,                   // 79: injectors 1 to 4
      4,                    // 80: four cylinders
  };
}

std::array<std::uint16_t, 42> factoryTable() {
  std::array<std::uint16_t, 42> t{};
  t[0] = 19661;   // reference gain 1.2
  t[1] = 64536;   // reference offset -0.5 ms
  t[2] = 6000;    // idle petrol time 3.0 ms
  t[3] = 19661;   // bank 1 gain 1.2
  t[4] = 64536;   // bank 1 offset -0.5 ms
  t[5] = 16384;   // lambda correction
  t[11] = 6000;   // bank 2 idle petrol time 3.0 ms
  t[13] = 3000;   // gas to petrol below 1.5 ms
  t[14] = 3;      // program version code
  t[15] = 19661;  // bank 2 gain 1.2
  t[16] = 4000;   // minimum gas time 2.0 ms
  t[17] = 64536;  // bank 2 offset -0.5 ms
  t[18] = 6553;   // Kmap 0.01 ms/mbar
  t[19] = 33018;  // Omap 0.25 ms
  t[20] = 100;    // map slope
  t[21] = 65486;  // map intercept -50 mbar
  return t;       // words 7 to 10: no stored faults; detection not run yet
}

// The data table words a value frame (low byte, code, high byte) sets. The
// automatic calibration's codes set both banks, the manual ones one bank.
std::vector<int> valueFrameWords(std::uint8_t code) {
  switch (code) {
    case 0x2C:
      return {kGainWord[0], kGainWord[1]};
    case 0x63:
      return {kOffsetWord[0], kOffsetWord[1]};
    case 0x2A:
      return {kGainWord[0]};
    case 0x60:
      return {kOffsetWord[0]};
    case 0x28:
      return {kGainWord[1]};
    case 0x5E:
      return {kOffsetWord[1]};
    default:
      return {};
  }
}

}  // namespace

EcuSimulator::EcuSimulator() : program(kProgramSize) {
  config = factoryConfig();
  table = factoryTable();
  for (int i = 0; i < kProgramSize; ++i) program[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
}

void EcuSimulator::connect(platform::DeviceLine& line) {
  line_ = &line;
}

void EcuSimulator::pullCable(Nanos duration) {
  faults.silentUntil = (line_ ? line_->now() : 0) + duration;
}

bool EcuSimulator::silent() const {
  return line_ && line_->now() < faults.silentUntil;
}

void EcuSimulator::receive(std::uint8_t byte) {
  if (silent()) return;
  const Nanos now = line_->now();
  if (blockExpected_ > 0) {
    block_.push_back(byte);
    if (block_.size() == blockExpected_) onBlock();
    lastByteAt_ = now;
    return;
  }
  if (!partial_.empty() && now - lastByteAt_ > kFrameGap) partial_.clear();
  lastByteAt_ = now;
  partial_.push_back(byte);
  if (partial_.size() == 3) {
    const std::array<std::uint8_t, 3> f{partial_[0], partial_[1], partial_[2]};
    partial_.clear();
    commands_.push_back(f);
    onFrame(f);
  }
}

void EcuSimulator::echo(const std::array<std::uint8_t, 3>& f) {
  sendBytes({f[0], f[1], f[2]});
}

void EcuSimulator::onFrame(const std::array<std::uint8_t, 3>& f) {
  using A = std::array<std::uint8_t, 3>;
  echo(f);
  if (f == A{0xAA, 0x37, 0x02}) {
    if (!hasProgram) {
      sendBytes({0xFF});
      return;
    }
    startStream(Stream::Live);
  } else if (f == A{0xAA, 0x4D, 0x02}) {
    startStream(Stream::Calibration);
  } else if (f == A{0xAA, 0x37, 0x00} || f == A{0xAA, 0x4D, 0x00}) {
    stopStream();
  } else if (f == A{0xAA, 0x42, 0x02} || f == A{0xAA, 0x58, 0x02}) {
    ++blockRequests_;
    if (contains(faults.unansweredBlockRequests, blockRequests_)) return;
    const std::uint8_t code = f[1] == 0x42 ? 0xFC : 0xFB;
    line_->schedule(answerTime + faults.answerDelay, [this, code] { answerBlock(code); });
  } else if (f == A{0x46, 0x42, 0x02}) {
    blockCode_ = 0x42;
    blockExpected_ = kConfigStreamLength;
    block_.clear();
  } else if (f == A{0x46, 0x58, 0x02}) {
    blockCode_ = 0x58;
    blockExpected_ = kTableBlockLength;
    block_.clear();
  } else if (f == A{0x3F, 0x96, 0x29}) {
    lastKeepAlive_ = line_->now();
  } else if (f == A{0x3F, 0x3F, 0x3F}) {
    sendBytes(program);
  } else if (f == A{0x16, 0x16, 0x01}) {
    live.modeFlags &= ~0x20;
  } else if (f == A{0x16, 0x16, 0x0F}) {
    live.modeFlags |= 0x20;
  } else {
    for (int w : valueFrameWords(f[1])) table[w] = static_cast<std::uint16_t>(f[0] | f[2] << 8);
  }
  if (engine) engine->command(f);
}

void EcuSimulator::onBlock() {
  blockExpected_ = 0;
  if (blockCode_ == 0x42) {
    // FC 00 00, entry 0 with a zero byte, entries 1 to 3, entries 4 to 14
    // each with a zero byte, entries 15 to 80.
    std::array<std::uint8_t, 81> entries{};
    std::size_t p = 3;
    entries[0] = block_[p];
    p += 2;
    for (int i = 1; i <= 3; ++i) entries[i] = block_[p++];
    for (int i = 4; i <= 14; ++i, p += 2) entries[i] = block_[p];
    for (int i = 15; i <= 80; ++i) entries[i] = block_[p++];
    entries[79] = config[79];  // the injector mask is the ECU's own
    if (faults.corruptWrittenConfigEntry >= 0) entries[faults.corruptWrittenConfigEntry] ^= 0x01;
    config = entries;
  } else {
    std::array<std::uint16_t, 42> words{};
    for (int i = 0; i < 42; ++i) words[i] = block_[2 * i] + 256 * block_[2 * i + 1];
    for (int w = 7; w <= 10; ++w) words[w] = table[w];  // fault words and
    words[14] = table[14];                              // version stay the ECU's
    if (faults.corruptWrittenTableWord >= 0) words[faults.corruptWrittenTableWord] ^= 0x0001;
    table = words;
  }
  block_.clear();
}

void EcuSimulator::answerBlock(std::uint8_t code) {
  const bool differ = faults.differingCopies && (copiesSent_++ % 2 == 1);
  std::vector<std::uint8_t> reply{code};
  if (code == 0xFC) {
    reply.insert(reply.end(), config.begin(), config.end());
    if (differ) reply[1 + 5] ^= 0x01;
  } else {
    for (std::uint16_t w : table) {
      reply.push_back(w & 0xFF);
      reply.push_back(w >> 8);
    }
    if (differ) reply[1 + 2 * 3] ^= 0x01;
  }
  sendBytes(reply);
}

void EcuSimulator::startStream(Stream kind) {
  stopStream();
  stream_ = kind;
  lastKeepAlive_ = line_->now();
  scheduleNextFrame(answerTime + faults.answerDelay);
}

void EcuSimulator::stopStream() {
  stream_ = Stream::None;
  if (nextFrame_) line_->cancel(nextFrame_);
  nextFrame_ = 0;
}

void EcuSimulator::scheduleNextFrame(Nanos delay) {
  nextFrame_ = line_->schedule(delay, [this] {
    nextFrame_ = 0;
    sendFrame();
  });
}

void EcuSimulator::sendFrame() {
  if (stream_ == Stream::None) return;
  if (line_->now() - lastKeepAlive_ > keepAliveTimeout) {
    stopStream();
    return;
  }
  ++framesSent_;
  if (engine) live = engine->step(line_->now(), table, config[79]);
  if (framesSent_ == faults.strayBeforeFrame) sendBytes(faults.strayBytes);
  const auto body = encodeLiveBody(live);
  const std::size_t length = stream_ == Stream::Live ? 47 : 25;
  std::vector<std::uint8_t> reply{0xE1};
  reply.insert(reply.end(), body.begin(), body.begin() + length);
  if (contains(faults.badMarkFrames, framesSent_)) reply[24] = 0x54;
  sendBytes(reply);
  scheduleNextFrame(framePeriod);
}

void EcuSimulator::sendBytes(const std::vector<std::uint8_t>& bytes) {
  if (silent()) return;
  for (std::uint8_t b : bytes) line_->transmit(b);
}

}  // namespace ecusim
