#include "cli/commands.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace cli {

ExitStatus faults(Session& session, const Options& options, std::ostream& out) {
  Tool& tool = session.tool();
  // The fault window's own opening: petrol check, read, list, stream.
  const ExitStatus opened = openPage(session, options, tool.forms.form1.Command71,
                                     [&tool] { return tool.form5.visible(); });
  if (opened != ExitStatus::Done) return opened;
  const int charset = tool.forms.form1.Command1.font().charset;
  // Standard output lists faults only; the window's "none stored" line is not one.
  const std::string& none = tool.lang.message(msg::kFaultsClearConfirmed);
  for (const std::string& fault : tool.form5.List1.items())
    if (fault != none) out << terminalText(fault, charset) << '\n';
  out << std::flush;

  ExitStatus status = ExitStatus::Done;
  if (options.clearFaults) {
    // DELETE in the fault window; done when a frame shows no stored fault.
    tool.form5.Command1.click();
    const ServiceState& service = tool.service;
    const bool pending = session.waitFor([&service] { return service.FaultClearUnconfirmed == 1; },
                                         options.timeoutSeconds);
    const bool confirmed =
        pending && session.waitFor([&service] { return service.FaultClearUnconfirmed == 0; },
                                   options.timeoutSeconds);
    session.say(confirmed ? msg::kFaultsClearConfirmed : msg::kFaultsClearPending);
    if (!confirmed) status = ExitStatus::VerifyFailed;
  }
  stopStream(session);
  tool.form5.setVisible(false);
  return status;
}

}  // namespace cli
