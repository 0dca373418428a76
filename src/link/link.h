#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/event.h"
#include "common/text_file.h"
#include "form/form1.h"
#include "link/frames.h"
#include "link/link_state.h"
#include "link/live_frame.h"
#include "link/progress_view.h"
#include "platform/core/event_loop.h"
#include "platform/core/serial_port.h"

namespace ecu_link {

// What the ECU link reaches.
struct LinkDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  form::Forms& forms;
  ProgressView& progress;
  LinkState& state;
  LiveFrame& frame;
};

// The serial line to the ECU: sending frames, the receive handler that serves
// every reply, and the pauses and send gaps that pace the exchanges.
class Link {
 public:
  explicit Link(LinkDeps deps);
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Writes the three bytes of a frame, one write each, back to back. Each
  // returns whether the whole frame went out: a lost byte (port closed,
  // device gone) means the ECU did not get the command.
  [[nodiscard]] bool send(const frames::Frame& frame);
  // Sends a frame while a stream runs: the stream's replies are ignored from
  // 20 ms before until 20 ms after it, and the input is discarded at both ends.
  [[nodiscard]] bool sendInGap(const frames::Frame& frame);
  // Sends at once with the port left alone for the next 20 ms (keep-alive).
  [[nodiscard]] bool sendThenGap(const frames::Frame& frame);
  // Sets the receive state for a reply of `expectedLength` bytes (code
  // included) with its echo ahead, discards the input and sends the request.
  void request(std::uint8_t commMode, int expectedLength, const frames::Frame& frame);
  // Waits ms on Timer3, letting events run.
  void pause(int ms);

  // The receive handler; bound to the port's receive event.
  void onReceive();

  // Events the link raises; it paints nothing itself.
  // A stream frame arrived (the watchdog restarts and says so).
  Event<> goodFrame;
  // A live or calibration stream was asked for: its first frame is watched
  // for as every later one is.
  std::function<void()> streamRequested;
  // The live cycle (CommMode 3) and the calibration cycle (CommMode 5), run
  // after each good frame.
  std::function<void()> liveCycle;
  std::function<void()> calibrationCycle;
  // The ECU answered the stream request with its no-program code, for the
  // first time in this run.
  std::function<void()> noProgram;
  // A program read-back is complete and can be compared.
  std::function<void()> readBackComplete;

  // A program read-back: the echo and the program bytes that follow.
  static constexpr int kReadBackBytes = 3 + 24000;
  // Makes the receive handler keep every byte that arrives, and write it to
  // `file` as a record (one line each; a file that fails costs nothing but
  // the record), until the whole read-back has arrived; the prompt's bar
  // follows the count. Sent by the program update just before 3F 3F 3F.
  void startReadBack(std::unique_ptr<FieldWriter> file);
  // The bytes of the last read-back, echo first, as they arrived.
  const std::vector<std::uint8_t>& readBackBytes() const { return readBack_; }
  // Gives up a read-back that stopped before its end: the file is closed and
  // the port goes back to the other branches.
  void abandonReadBack();

 private:
  struct ReplyCut {};
  std::uint8_t readByte();
  void readLiveFrame(int length);
  void readConfigCopy();
  void readTableCopy();
  void dispatchLive(int length, int badMarkPauseMs, const std::function<void()>& cycle);
  void readBackBranch();
  bool noProgramAnswer();

  LinkDeps d_;
  std::unique_ptr<FieldWriter> dumpFile_;
  std::vector<std::uint8_t> readBack_;
};

}  // namespace ecu_link
