#include "link/link.h"

namespace ecu_link {

namespace {
// An ECU without a program answers the stream request with its echo and this
// one code, and nothing more.
constexpr std::array<std::uint8_t, 4> kNoProgramAnswer = {
    frames::kStartLive[0], frames::kStartLive[1], frames::kStartLive[2], frames::kNoProgramReply};
}  // namespace

Link::Link(LinkDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  f.Timer3.setOneShotHandler([this] { d_.state.PauseFlag = 1; });
  f.Timer11.setOneShotHandler([this] {
    d_.state.ReceivePaused = 0;
    d_.port.discardInput();
  });
  d_.port.setReceiveHandler([this] { onReceive(); });
}

bool Link::send(const frames::Frame& frame) {
  bool sent = true;
  // All three are tried, as the line would take them, whatever the first did.
  for (std::uint8_t b : frame) sent = d_.port.write(b) && sent;
  return sent;
}

bool Link::sendInGap(const frames::Frame& frame) {
  LinkState& s = d_.state;
  s.ReceivePaused = 1;
  d_.forms.form1.Timer11.setEnabled(true);
  d_.loop.waitWhile([&] { return s.ReceivePaused == 1; });
  return sendThenGap(frame);
}

bool Link::sendThenGap(const frames::Frame& frame) {
  d_.state.ReceivePaused = 1;
  const bool sent = send(frame);
  d_.forms.form1.Timer11.setEnabled(true);
  return sent;
}

void Link::request(std::uint8_t commMode, int expectedLength, const frames::Frame& frame) {
  LinkState& s = d_.state;
  s.CommMode = commMode;
  d_.port.discardInput();
  s.EchoPending = 1;
  s.ExpectedLength = static_cast<std::int16_t>(expectedLength);
  // A request that did not go out gets no reply; the reply's bounded wait
  // ends it with its message.
  (void)send(frame);
  if ((commMode == frames::kModeLive || commMode == frames::kModeCalibration) && streamRequested)
    streamRequested();
}

void Link::pause(int ms) {
  form::Form1& f = d_.forms.form1;
  f.Timer3.setInterval(ms);
  d_.state.PauseFlag = 0;
  f.Timer3.setEnabled(true);
  d_.loop.waitWhile([&] { return d_.state.PauseFlag == 0; });
  f.Timer3.setInterval(250);
}

std::uint8_t Link::readByte() {
  std::uint8_t b = 0;
  if (!d_.port.read(b)) throw ReplyCut{};
  return b;
}

void Link::onReceive() {
  LinkState& s = d_.state;
  if (d_.port.inBufferCount() == 0 || s.ReceivePaused == 1 || s.DetectionActive == 1) return;
  if (s.DumpActive == 1) {
    readBackBranch();
    return;
  }
  using namespace frames;
  const std::uint8_t mode = s.CommMode;
  if (mode != kModeLive && mode != kModeConfig && mode != kModeCalibration && mode != kModeTable)
    return;

  const int count = d_.port.inBufferCount();
  d_.loop.doEvents();
  if (mode == kModeLive && s.EchoPending == 1 && noProgramAnswer()) return;
  if (count < s.ExpectedLength) return;
  // A block copy is only placed when it starts right behind the echo of its
  // own request: bytes ahead of it would shift every entry, and both copies
  // alike. Such a copy is dropped; the transfer asks again.
  const bool block = mode == kModeConfig || mode == kModeTable;
  try {
    if (s.EchoPending == 1) {
      if (count < s.ExpectedLength + 3) return;
      for (std::uint8_t& b : s.EchoBytes) b = readByte();
      s.EchoPending = 0;
      if (block && s.EchoBytes != (mode == kModeConfig ? kReadConfig : kReadTable)) {
        d_.port.discardInput();
        return;
      }
    }
    s.ReplyCode = readByte();
    s.EchoBytes[0] = 0;
    s.EchoBytes[1] = 0;

    if (s.ReplyCode == kLiveReply && s.CommMode == kModeLive) {
      dispatchLive(LiveFrame::kLiveLength, 100, liveCycle);
    } else if (s.ReplyCode == kConfigReply && s.CommMode == kModeConfig) {
      readConfigCopy();
    } else if (s.ReplyCode == kLiveReply && s.CommMode == kModeCalibration) {
      dispatchLive(LiveFrame::kCalibrationLength, 50, calibrationCycle);
    } else if (s.ReplyCode == kTableReply && s.CommMode == kModeTable) {
      readTableCopy();
    } else if (block) {
      d_.port.discardInput();
    }
    // On a stream, any other byte has been consumed; the rest waits for later
    // events, which find the next frame.
  } catch (const ReplyCut&) {
    // The buffer ran dry inside a reply: what was stored stays, the rest of
    // the reply is dropped as unexpected bytes by later events.
  }
}

void Link::dispatchLive(int length, int badMarkPauseMs, const std::function<void()>& cycle) {
  LinkState& s = d_.state;
  s.ReplySeen = 1;
  for (int n = 1; n <= length; ++n) d_.frame.raw[n] = readByte();
  if (d_.frame.markGood()) {
    // Only a frame that passes its checks counts as the link working.
    goodFrame.raise();
    d_.port.discardInput();
    if (cycle) cycle();
    return;
  }
  pause(badMarkPauseMs);
  d_.port.discardInput();
}

void Link::readConfigCopy() {
  LinkState& s = d_.state;
  s.ReplySeen = 1;
  for (int i = 0; i < 81; ++i) {
    const std::uint8_t b = readByte();
    if (s.ConfigReadState == 0)
      s.ConfigCopyA[i] = b;
    else if (s.ConfigReadState == 1)
      s.ConfigCopyB[i] = b;
  }
  d_.port.discardInput();
  s.ConfigReadState = s.ConfigReadState == 0 ? 1 : 2;
}

void Link::readTableCopy() {
  LinkState& s = d_.state;
  s.ReplySeen = 1;
  for (int i = 0; i < 42; ++i) {
    const std::uint8_t low = readByte();
    const std::uint8_t high = readByte();
    const double word = high * 256.0 + low;
    if (s.TableReadState == 0)
      s.TableCopyA[i] = word;
    else if (s.TableReadState == 1)
      s.TableCopyB[i] = word;
    d_.loop.doEvents();
  }
  d_.port.discardInput();
  s.TableReadState = s.TableReadState == 0 ? 1 : 2;
}

// The answer is taken as soon as its four bytes wait: the full live reply it
// stands in for never comes. It counts as an ECU found on this port.
bool Link::noProgramAnswer() {
  std::array<std::uint8_t, 4> head{};
  if (!d_.port.peek(head.data(), static_cast<int>(head.size())) || head != kNoProgramAnswer)
    return false;
  LinkState& s = d_.state;
  d_.port.discardInput();
  s.EchoPending = 0;
  s.ReplySeen = 1;
  s.EcuWithoutProgram = 1;
  if (s.NoProgramNoticeShown == 0) {
    s.NoProgramNoticeShown = 1;
    if (noProgram) noProgram();
  }
  return true;
}

void Link::startReadBack(std::unique_ptr<FieldWriter> file) {
  dumpFile_ = std::move(file);
  readBack_.clear();
  readBack_.reserve(kReadBackBytes);
  d_.state.DumpReceived = 0;
  d_.state.DumpActive = 1;
  d_.progress.setProgress(0);
}

void Link::abandonReadBack() {
  if (dumpFile_) dumpFile_->close();
  dumpFile_.reset();
  d_.state.DumpActive = 0;
}

// Counted in bytes, whatever bursts the port delivers them in: the bar moves
// two steps per block of 960 program bytes (the first block carries the
// three echo bytes) and the comparison runs once all have arrived.
void Link::readBackBranch() {
  LinkState& s = d_.state;
  std::uint8_t b = 0;
  while (s.DumpReceived < kReadBackBytes && d_.port.read(b)) {
    ++s.DumpReceived;
    readBack_.push_back(b);
    if (dumpFile_ && dumpFile_->ok()) dumpFile_->writeLine({static_cast<double>(b)});
  }
  d_.progress.setProgress(s.DumpReceived < 963 ? 0 : 2 * (1 + (s.DumpReceived - 963) / 960));
  d_.loop.doEvents();
  if (s.DumpReceived < kReadBackBytes) return;
  abandonReadBack();
  if (readBackComplete) readBackComplete();
  d_.loop.doEvents();
}

}  // namespace ecu_link
