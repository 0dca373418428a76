#include <QTimer>

#include "cli/commands.h"
#include "common/task_codes.h"
#include "common/text_file.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "live/live_view.h"
#include "live/recording.h"

namespace cli {

namespace {

// Lines as the recording file has them, or plain comma-separated values.
std::string lineOf(const std::vector<FieldItem>& items, LiveFormat format) {
  return format == LiveFormat::Dta ? formatLine(items) + "\r\n"
                                   : formatLine(items, TextQuoting::Bare) + "\n";
}

// Each frame the cycle has finished with while recording is one line, as a
// recording has it.
class PrintedLines : public live::LiveView {
 public:
  PrintedLines(Session& session, std::ostream& out, LiveFormat format)
      : session_(session), out_(out), format_(format) {}

  void frameDone(const live::LiveReading& r) override {
    Tool& tool = session_.tool();
    if (tool.shared.TaskCode != task::kRecord) return;
    out_ << lineOf(live::recordingLine(tool.live.RecordClock, r), format_);
    failed = failed || !session_.flushed(out_);
    ++printed;
  }

  int printed = 0;
  bool failed = false;

 private:
  Session& session_;
  std::ostream& out_;
  LiveFormat format_;
};

}  // namespace

ExitStatus live(Session& session, const Options& options, std::ostream& out) {
  Tool& tool = session.tool();
  // The data page's own opening: petrol check, read, stream.
  const ExitStatus opened = openPage(session, options, tool.forms.form1.Command16, [&tool] {
    return tool.linkState.CommMode == frames::kModeLive;
  });
  if (opened != ExitStatus::Done) return opened;

  bool silent = false;
  QTimer silence;
  silence.setSingleShot(true);
  QObject::connect(&silence, &QTimer::timeout, [&silent] { silent = true; });
  silence.start(options.timeoutSeconds * 1000);
  const Connection frameCame = tool.link.goodFrame.connect([&silence] { silence.start(); });
  PrintedLines lines(session, out, options.format);
  out << lineOf(live::recordingHeader(), options.format);
  lines.failed = !session.flushed(out);
  tool.liveCycle.addView(lines);
  tool.live.RecordClock = 0;
  tool.shared.TaskCode = task::kRecord;

  // Ctrl-C or SIGTERM ends the recording; the stream is stopped below.
  bool stopRequested = false;
  session.onInterrupt = [&stopRequested] { stopRequested = true; };
  const bool enough = options.frames > 0;
  tool.services.loop.waitWhile([&] {
    return !silent && !stopRequested && !lines.failed &&
           !(enough && lines.printed >= options.frames);
  });

  session.onInterrupt = nullptr;
  stopStream(session);
  tool.liveCycle.removeView(lines);
  if (lines.failed) return ExitStatus::OutputNotWritten;
  if (silent) {
    session.say(msg::kNoLiveData);
    return ExitStatus::LinkFailed;
  }
  return ExitStatus::Done;
}

}  // namespace cli
