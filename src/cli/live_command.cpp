#include <QTimer>

#include "cli/commands.h"
#include "common/task_codes.h"
#include "common/text_file.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "live/recording.h"

namespace cli {

namespace {

// Lines as the recording file has them, or plain comma-separated values.
std::string lineOf(const std::vector<FieldItem>& items, LiveFormat format) {
  return format == LiveFormat::Dta ? formatLine(items) + "\r\n"
                                   : formatLine(items, TextQuoting::Bare) + "\n";
}

}  // namespace

ExitStatus live(Session& session, const Options& options, std::ostream& out) {
  Tool& tool = session.tool();
  // The data page's own opening: petrol check, read, stream.
  const ExitStatus opened = openPage(session, options, tool.forms.form1.Command16, [&tool] {
    return tool.linkState.CommMode == frames::kModeLive;
  });
  if (opened != ExitStatus::Done) return opened;

  int printed = 0;
  bool silent = false;
  bool outputFailed = false;
  QTimer silence;
  silence.setSingleShot(true);
  QObject::connect(&silence, &QTimer::timeout, [&silent] { silent = true; });
  silence.start(options.timeoutSeconds * 1000);
  const Connection frameCame = tool.link.goodFrame.connect([&silence] { silence.start(); });
  // Each frame the cycle has finished with is one line, as a recording has it.
  tool.liveCycle.drawGraphs = [&, draw = tool.liveCycle.drawGraphs] {
    draw();
    if (tool.shared.TaskCode != task::kRecord) return;
    out << lineOf(live::recordingLine(tool.live), options.format);
    outputFailed = outputFailed || !session.flushed(out);
    ++printed;
  };
  out << lineOf(live::recordingHeader(), options.format);
  outputFailed = !session.flushed(out);
  tool.live.RecordClock = 0;
  tool.shared.TaskCode = task::kRecord;

  // Ctrl-C or SIGTERM ends the recording; the stream is stopped below.
  bool stopRequested = false;
  session.onInterrupt = [&stopRequested] { stopRequested = true; };
  const bool enough = options.frames > 0;
  tool.services.loop.waitWhile([&] {
    return !silent && !stopRequested && !outputFailed && !(enough && printed >= options.frames);
  });

  session.onInterrupt = nullptr;
  stopStream(session);
  if (outputFailed) return ExitStatus::OutputNotWritten;
  if (silent) {
    session.say(msg::kNoLiveData);
    return ExitStatus::LinkFailed;
  }
  return ExitStatus::Done;
}

}  // namespace cli
