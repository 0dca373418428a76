/*
 * Simulates an ECU on the serial line. Bytes arrive through receive, which sends them to a program
 * update in progress, to a block being written, or into three-byte command frames. Every frame is
 * echoed and then served either by the loader part, which works with or without a program, or by
 * the program part, which starts and stops timed streams, clears faults, takes value frames and
 * passes each command to the engine. Replies leave through sendReply, where the test faults
 * strike, while echoes and stray bytes go out directly through sendBytes. Streams chain their
 * frames through the line's scheduler.
 */
#include "ecusim/ecu_simulator.h"

#include <algorithm>
#include <limits>

#include "ecusim/factory_memory.h"
#include "ecusim/firing_pattern.h"
#include "ecusim/oem_map.h"

namespace ecusim {

namespace {

// How long a written block may take to follow its header.
constexpr Nanos kBlockStartWait = 1000 * platform::kMillisecond;
// A written configuration block is 96 bytes: a 3-byte header, 81 entries and 12 padding zeros. The
// table block is 42 words of two bytes.
constexpr std::size_t kConfigStreamLength = 96;
constexpr std::size_t kTableBlockLength = 84;
constexpr int kFirstFaultWord = 7, kLastFaultWord = 10;
constexpr std::uint16_t kFaultStoredFlag = 1u << 12;
constexpr int kLambdaGainWord = 5, kLambdaOffsetWord = 6;
// Configuration bits that select the car's own MAP sensor: lambda sensor
// connected (byte 19 bit 1) and of the OEM kind (byte 20 bit 7).
constexpr int kLambdaByte = 19, kOemByte = 20;
constexpr std::uint8_t kLambdaBit = 0x02, kOemBit = 0x80;
constexpr std::uint8_t kNoProgramReply = 0xFF;
constexpr std::uint16_t kLevelReadyFlag = 1u << 2;
constexpr std::uint8_t kOnPetrolFlag = 0x20;

using Frame = std::array<std::uint8_t, 3>;

bool contains(const std::vector<int>& list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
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

EcuSimulator::EcuSimulator(StartWith start)
    : config(factoryConfig()), table(factoryTable()), program_(start == StartWith::Program) {}

void EcuSimulator::connect(platform::DeviceLine& line) {
  line_ = &line;
}

void EcuSimulator::pullCable(Nanos duration) {
  // Without a line, the silence counts from time 0.
  faults.silentUntil = (line_ ? line_->now() : 0) + duration;
}

void EcuSimulator::setCablePlugged(bool plugged) {
  // Unplugging means silence until the largest time there is; plugging back in ends it at once.
  faults.silentUntil = plugged ? 0 : std::numeric_limits<Nanos>::max();
}

bool EcuSimulator::silent() const {
  // The ECU is never silent before a line is connected.
  return line_ && line_->now() < faults.silentUntil;
}

void EcuSimulator::receive(std::uint8_t byte) {
  // A byte that arrives while the cable is pulled is lost entirely; even its arrival time is not
  // kept.
  if (silent()) return;
  const Nanos now = line_->now();
  if (program_.receiving(now)) {
    // The fault is compared with the count of program bytes taken so far, so the byte at that
    // offset is stored with bit 0 flipped; a byte the program memory takes goes no further.
    const bool corrupt =
        faults.corruptStoredProgramByte >= 0 &&
        program_.received() == static_cast<std::size_t>(faults.corruptStoredProgramByte);
    if (program_.take(corrupt ? byte ^ 0x01 : byte, now)) return;
  }
  // The first block byte may come up to a second after the header frame, and each later byte
  // within frameGap of the one before; with the 5 ms gap, a 6 ms pause mid-block drops the block.
  if (blockExpected_ > 0 && now - lastByteAt_ > (block_.empty() ? kBlockStartWait : frameGap)) {
    // A block that does not come, or stops, is dropped: the bytes after it
    // are frames again.
    blockExpected_ = 0;
    block_.clear();
  }
  if (blockExpected_ > 0) {
    block_.push_back(byte);
    if (block_.size() == blockExpected_) onBlock();
    lastByteAt_ = now;
    return;
  }
  // A partial frame older than frameGap is dropped, so this byte starts a new frame.
  if (!partial_.empty() && now - lastByteAt_ > frameGap) partial_.clear();
  lastByteAt_ = now;
  partial_.push_back(byte);
  if (partial_.size() == 3) {
    const Frame f{partial_[0], partial_[1], partial_[2]};
    partial_.clear();
    commands_.push_back(f);
    onFrame(f);
  }
}

void EcuSimulator::echo(const std::array<std::uint8_t, 3>& f) {
  sendBytes({f[0], f[1], f[2]});
}

void EcuSimulator::onFrame(const Frame& f) {
  // Every frame is echoed first, even one that is then ignored.
  echo(f);
  if (onLoaderFrame(f)) return;
  if (!program_.installed()) {
    // Without a program, only the live data request gets an answer, the single byte 0xFF.
    if (f == Frame{0xAA, 0x37, 0x02}) sendBytes({kNoProgramReply});
    return;
  }
  onProgramFrame(f);
}

// The loader's part: memory blocks and the program update, served with or
// without a program.
bool EcuSimulator::onLoaderFrame(const Frame& f) {
  if (f == Frame{0xAA, 0x42, 0x02} || f == Frame{0xAA, 0x58, 0x02}) {
    ++blockRequests_;
    // Requests are counted from 1 across both block kinds, and a listed count gets no answer.
    if (contains(faults.unansweredBlockRequests, blockRequests_)) return true;
    const std::uint8_t code = f[1] == 0x42 ? 0xFC : 0xFB;
    line_->schedule(answerTime + faults.answerDelay, [this, code] { answerBlock(code); });
  } else if (f == Frame{0x46, 0x42, 0x02}) {
    blockCode_ = 0x42;
    blockExpected_ = kConfigStreamLength;
    block_.clear();
  } else if (f == Frame{0x46, 0x58, 0x02}) {
    blockCode_ = 0x58;
    blockExpected_ = kTableBlockLength;
    block_.clear();
  } else if (f == Frame{0xA3, 0xA3, 0xA3}) {
    // Opening a program update ends any stream, so no stream frame mixes with it.
    stopStream();
    program_.open(line_->now());
  } else if (f == Frame{0x3F, 0x3F, 0x3F}) {
    std::vector<std::uint8_t> readBack = program_.bytes();
    readBack.insert(readBack.end(), static_cast<std::size_t>(faults.extraReadBackBytes), 0x00);
    sendReply(std::move(readBack));
  } else if (f == Frame{0xE9, 0xE9, 0xE9}) {
    program_.commit();
  } else {
    return false;
  }
  return true;
}

void EcuSimulator::onProgramFrame(const Frame& f) {
  if (f == Frame{0xAA, 0x37, 0x02}) {
    startStream(Stream::Live);
  } else if (f == Frame{0xAA, 0x4D, 0x02}) {
    startStream(Stream::Calibration);
  } else if (f == Frame{0xAA, 0x37, 0x00} || f == Frame{0xAA, 0x4D, 0x00}) {
    stopStream();
  } else if (f == Frame{0x3F, 0x96, 0x29}) {
    // This only refreshes the keep-alive time that sendFrame checks.
    lastKeepAlive_ = line_->now();
  } else if (f == Frame{0x29, 0x79, 0x1F}) {
    // The ECU watches the injectors for a while and is silent meanwhile.
    stopStream();
    line_->schedule(detectionTime, [this] { answerDetection(); });
  } else if (f == Frame{0x43, 0xA8, 0x45}) {
    std::fill(table.begin() + kFirstFaultWord, table.begin() + kLastFaultWord + 1, 0);
  } else if (f == Frame{0x4E, 0xD3, 0xE7}) {
    petrolCheckAsked_ = true;
  } else if (f == Frame{0x16, 0x16, 0x01}) {
    // Clears bit 0x20 of live's mode flags, the bit readFuelSender requires; 16 16 0F sets it
    // again.
    live.modeFlags &= ~0x20;
  } else if (f == Frame{0x16, 0x16, 0x0F}) {
    live.modeFlags |= 0x20;
  } else {
    // Any other frame is read as low byte, code, high byte: 34 2C 12 stores 0x1234 in both gain
    // words, and an unknown code writes nothing.
    for (int w : valueFrameWords(f[1])) table[w] = static_cast<std::uint16_t>(f[0] | f[2] << 8);
  }
  // Every program frame, whether handled above or not, is noted and passed to the engine.
  service_.note(f);
  if (engine) engine->command(f);
}

void EcuSimulator::answerDetection() {
  const FiringSlots fired = engine ? engine->firingAt(line_->now()) : FiringSlots{};
  // Without an engine no slot has fired; the answer also depends on configuration entry 79.
  const auto answer = detectionAnswer(fired, config[79]);
  sendReply({answer.begin(), answer.end()});
}

void EcuSimulator::onBlock() {
  // Clearing the expected length first puts receive back into frame mode.
  blockExpected_ = 0;
  if (blockCode_ == 0x42) {
    // FC 00 00, entry 0 with a zero byte, entries 1 to 3, entries 4 to 14
    // each with a zero byte, entries 15 to 80.
    std::array<std::uint8_t, 81> entries{};
    // Entry 0 is byte 3, entries 1 to 3 are bytes 5 to 7, entries 4 to 14 are bytes 8 to 28 in
    // steps of two, and entries 15 to 80 are bytes 30 to 95, ending exactly at 96.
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
    // Words arrive low byte first.
    for (int i = 0; i < 42; ++i) words[i] = block_[2 * i] + 256 * block_[2 * i + 1];
    for (int w = kFirstFaultWord; w <= kLastFaultWord; ++w) words[w] = table[w];  // faults and
    words[14] = table[14];  // version stay the ECU's
    if (faults.corruptWrittenTableWord >= 0) words[faults.corruptWrittenTableWord] ^= 0x0001;
    table = words;
  }
  block_.clear();
}

void EcuSimulator::answerBlock(std::uint8_t code) {
  // The counter runs over both block kinds, so the second, fourth and every later even-numbered
  // copy is changed.
  const bool differ = faults.differingCopies && (copiesSent_++ % 2 == 1);
  std::vector<std::uint8_t> reply{code};
  if (code == 0xFC) {
    reply.insert(reply.end(), config.begin(), config.end());
    // Flips bit 0 of configuration entry 5, which follows the code byte.
    if (differ) reply[1 + 5] ^= 0x01;
  } else {
    for (std::uint16_t w : table) {
      reply.push_back(w & 0xFF);
      reply.push_back(w >> 8);
    }
    // Flips bit 0 of the low byte of word 3.
    if (differ) reply[1 + 2 * 3] ^= 0x01;
  }
  sendReply(std::move(reply));
}

void EcuSimulator::readFuelSender(LiveValues& v) const {
  if (!fuelSender.fitted) return;
  v.fuelLevelRaw = senderRaw(fuelSender.levelPercent);
  // The settle time counts from the start of the stream, and petrolCheckAsked_ resets with each
  // new stream.
  const bool settled = line_->now() - streamStart_ >= kSenderSettle;
  if (settled && !petrolCheckAsked_ && (v.modeFlags & kOnPetrolFlag))
    v.statusFlags |= kLevelReadyFlag;
}

void EcuSimulator::startStream(Stream kind) {
  // Stopping first keeps at most one frame event pending.
  stopStream();
  stream_ = kind;
  lastKeepAlive_ = line_->now();
  streamStart_ = lastKeepAlive_;
  petrolCheckAsked_ = false;
  scheduleNextFrame(answerTime + faults.answerDelay);
}

void EcuSimulator::stopStream() {
  stream_ = Stream::None;
  if (nextFrame_) line_->cancel(nextFrame_);
  nextFrame_ = 0;
}

void EcuSimulator::scheduleNextFrame(Nanos delay) {
  nextFrame_ = line_->schedule(delay, [this] {
    // The handle is cleared before sendFrame runs, so a stopStream inside it does not cancel the
    // event that is already running.
    nextFrame_ = 0;
    sendFrame();
  });
}

bool EcuSimulator::oemMapSensor() const {
  return (config[kLambdaByte] & kLambdaBit) && (config[kOemByte] & kOemBit);
}

bool EcuSimulator::faultStored() const {
  return std::any_of(table.begin() + kFirstFaultWord, table.begin() + kLastFaultWord + 1,
                     [](std::uint16_t w) { return w != 0; });
}

// The values of the next live frame: the engine's, with what the ECU itself
// adds from its memory.
LiveValues EcuSimulator::frameValues() {
  // The engine's values replace live, so live holds the engine values of the last frame.
  if (engine) live = engine->step(line_->now(), table, config[79]);
  LiveValues v = live;
  if (faultStored()) v.faultFlags |= kFaultStoredFlag;
  readFuelSender(v);
  // When the OEM MAP sensor is configured, the map bytes come from the engine's pressure, passed
  // through the gain and offset in table words 5 and 6.
  if (engine && oemMapSensor()) {
    const std::uint16_t field = oemMapField(oemSensorCounts(engine->mapMbar()),
                                            table[kLambdaGainWord], table[kLambdaOffsetWord]);
    v.mapLow = field & 0xFF;
    v.mapHigh = field >> 8;
  }
  return v;
}

void EcuSimulator::sendFrame() {
  if (stream_ == Stream::None) return;
  // More than keepAliveTimeout without 3F 96 29 ends the stream, and no further frame is
  // scheduled.
  if (line_->now() - lastKeepAlive_ > keepAliveTimeout) {
    stopStream();
    return;
  }
  ++framesSent_;
  const LiveValues values = frameValues();
  if (framesSent_ == faults.strayBeforeFrame) sendBytes(faults.strayBytes);
  const auto body = encodeLiveBody(values);
  // After the 0xE1 lead byte, a live frame carries 47 body bytes and a calibration frame 25.
  const std::size_t length = stream_ == Stream::Live ? 47 : 25;
  std::vector<std::uint8_t> reply{0xE1};
  reply.insert(reply.end(), body.begin(), body.begin() + length);
  if (contains(faults.badMarkFrames, framesSent_) ||
      (faults.badMarksFrom > 0 && framesSent_ >= faults.badMarksFrom))
    reply[24] = 0x54;
  sendReply(std::move(reply));
  scheduleNextFrame(framePeriod);
}

void EcuSimulator::sendBytes(const std::vector<std::uint8_t>& bytes) {
  if (silent()) return;
  for (std::uint8_t b : bytes) line_->transmit(b);
}

void EcuSimulator::sendReply(std::vector<std::uint8_t> bytes) {
  if (silent()) return;
  // Each counted fault strikes the next replies one at a time until its count reaches zero.
  if (faults.strayBeforeReplies > 0) {
    --faults.strayBeforeReplies;
    sendBytes(faults.strayBytes);
  }
  if (faults.truncatedReplies > 0) {
    --faults.truncatedReplies;
    // Halving cuts an 82-byte configuration reply to 41 bytes.
    bytes.resize(bytes.size() / 2);
  }
  sendBytes(bytes);
}

}  // namespace ecusim
