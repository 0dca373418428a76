#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ecusim/engine_model.h"
#include "ecusim/fuel_sender.h"
#include "ecusim/live_values.h"
#include "ecusim/program_memory.h"
#include "ecusim/service_record.h"
#include "platform/core/serial_device.h"

namespace ecusim {

using platform::Nanos;

// Ways to make the ECU misbehave in tests.
struct EcuFaults {
  // Stream frame numbers (1-based, counted since the ECU started) sent with a bad mark.
  std::vector<int> badMarkFrames;
  // Every stream frame from this number on is sent with a bad mark (0: none).
  int badMarksFrom = 0;
  // Bytes sent just before the given stream frame.
  int strayBeforeFrame = 0;
  std::vector<std::uint8_t> strayBytes;
  // Cable pulled: nothing is received or sent until this time.
  Nanos silentUntil = 0;
  // Block requests (counted from 1 over all block reads) that get no answer.
  std::vector<int> unansweredBlockRequests;
  // Every second copy of a block sent differs in one entry.
  bool differingCopies = false;
  // Extra time before the ECU answers a request.
  Nanos answerDelay = 0;
  // A written block is stored with this entry changed (-1: stored right).
  int corruptWrittenConfigEntry = -1;
  int corruptWrittenTableWord = -1;
  // The program byte at this offset is stored with its lowest bit flipped (-1: stored right).
  int corruptStoredProgramByte = -1;
  // The next this many replies (stream frames, blocks, detection answers,
  // read-backs; echoes are no replies) stop after their first half.
  int truncatedReplies = 0;
  // The next this many replies have `strayBytes` sent just before them.
  int strayBeforeReplies = 0;
  // A program read-back carries this many bytes more than the program.
  int extraReadBackBytes = 0;
};

// Whether the ECU starts with a program to run or only its loader.
enum class StartWith { Program, NoProgram };

// A simulated ECU on the far end of the serial line. It answers the frames
// the tool sends with the replies and timings a real ECU would plausibly
// have, from its own memory. Without a program only its loader runs: it
// serves the memory blocks and the program update, and answers a live-data
// request with 0xFF.
class EcuSimulator : public platform::SerialDevice {
 public:
  explicit EcuSimulator(StartWith start = StartWith::Program);

  void connect(platform::DeviceLine& line) override;
  void receive(std::uint8_t byte) override;
  bool cablePlugged() const override { return !silent(); }

  // Memory of the ECU.
  std::array<std::uint8_t, 81> config{};
  // Words 7 to 10 hold the stored faults, one bit each.
  std::array<std::uint16_t, 42> table{};

  LiveValues live;
  EcuFaults faults;

  // The engine behind the ECU. While there is one, every live frame carries
  // its values; without one, frames carry `live` as it stands.
  std::optional<EngineModel> engine;

  // The tank's level sender. Fitted, the ECU reads it into every live frame
  // and, in its own operation, reports the level as ready (status bit 2):
  // once it has averaged the sender for kSenderSettle of a stream, not while
  // the tool holds the car on gas (16 16 01), and not after the petrol
  // check's 4E D3 E7 in the same stream, so a check never waits on it.
  FuelSender fuelSender;

  // Pulls the cable for `duration` from now: nothing passes either way, and
  // a reply on its way is cut at the byte the pull meets.
  void pullCable(Nanos duration);
  // Pulls the cable until it is plugged back.
  void setCablePlugged(bool plugged);

  // Timing.
  Nanos framePeriod = 100 * platform::kMillisecond;  // one live frame each period
  Nanos answerTime = 3 * platform::kMillisecond;     // from request to first reply byte
  // A longer pause between two received bytes starts a new frame and drops
  // a block being received.
  Nanos frameGap = 5 * platform::kMillisecond;
  Nanos keepAliveTimeout = 3000 * platform::kMillisecond;
  // From the injection type detection command to its answer.
  Nanos detectionTime = 1000 * platform::kMillisecond;

  bool streaming() const { return stream_ != Stream::None; }
  int framesSent() const { return framesSent_; }
  // Frames of three bytes received, in order (block bodies not included).
  const std::vector<std::array<std::uint8_t, 3>>& commands() const { return commands_; }
  const ProgramMemory& program() const { return program_; }
  const ServiceRecord& service() const { return service_; }

 private:
  enum class Stream { None, Live, Calibration };

  bool silent() const;
  void onFrame(const std::array<std::uint8_t, 3>& f);
  bool onLoaderFrame(const std::array<std::uint8_t, 3>& f);
  void onProgramFrame(const std::array<std::uint8_t, 3>& f);
  bool oemMapSensor() const;
  bool faultStored() const;
  void readFuelSender(LiveValues& v) const;
  LiveValues frameValues();
  void answerDetection();
  void onBlock();
  void startStream(Stream kind);
  void stopStream();
  void scheduleNextFrame(Nanos delay);
  void sendFrame();
  void answerBlock(std::uint8_t code);
  void sendBytes(const std::vector<std::uint8_t>& bytes);
  // A reply, with the faults that strike replies.
  void sendReply(std::vector<std::uint8_t> bytes);
  void echo(const std::array<std::uint8_t, 3>& f);

  platform::DeviceLine* line_ = nullptr;
  std::vector<std::uint8_t> partial_;
  Nanos lastByteAt_ = 0;
  std::vector<std::uint8_t> block_;
  std::size_t blockExpected_ = 0;
  std::uint8_t blockCode_ = 0;

  Stream stream_ = Stream::None;
  platform::DeviceLine::Handle nextFrame_ = 0;
  Nanos lastKeepAlive_ = 0;
  Nanos streamStart_ = 0;
  bool petrolCheckAsked_ = false;
  int framesSent_ = 0;
  int blockRequests_ = 0;
  int copiesSent_ = 0;
  std::vector<std::array<std::uint8_t, 3>> commands_;
  ProgramMemory program_;
  ServiceRecord service_;
};

}  // namespace ecusim
