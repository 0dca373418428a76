#include "cli/commands.h"
#include "lang/messages.h"

namespace cli {

ExitStatus detect(Session& session, const Options& options, std::ostream& out) {
  if (const ExitStatus s = connect(session, options); s != ExitStatus::Done) return s;
  Tool& tool = session.tool();
  form::Form1& f = tool.forms.form1;
  // The probe's stop is still echoing: as the frame does after stopping a
  // stream, let its last bytes arrive so that START drops them.
  tool.link.pause(150);
  // The detection frame's START; the frame's own timer ends the measurement.
  f.Command30.click();
  const LinkState& link = tool.linkState;
  if (!session.waitFor([&link] { return link.DetectionActive == 0; }, options.timeoutSeconds)) {
    session.say(msg::kNotReadyInTime);
    return ExitStatus::NotReady;
  }
  const std::string& status = f.Label19.text();
  if (status == tool.lang.message(msg::kDetectionNoCylinder)) {
    session.say(msg::kDetectionNoCylinder);
    return ExitStatus::NotReady;
  }
  if (status != tool.lang.message(msg::kCompleted)) {
    session.say(msg::kDetectionNoAnswer);
    return ExitStatus::LinkFailed;
  }
  // Type, firing order and cylinder count as the frame shows them.
  const int charset = f.Frame6.font().charset;
  out << terminalText(f.Text10[0].text(), charset) << '\n'
      << terminalText(f.Text10[1].text(), charset) << '\n'
      << terminalText(f.Text10[2].text(), charset) << '\n'
      << std::flush;
  return ExitStatus::Done;
}

}  // namespace cli
