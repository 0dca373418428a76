#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/session.h"
#include "config/restore_points.h"

namespace cli {

// Each command prints its result on `out` and its messages on standard
// error through the session, and says how it ended.
ExitStatus probe(Session& session, std::ostream& out);
ExitStatus readSetting(Session& session, const Options& options, std::ostream& out);
ExitStatus writeSetting(Session& session, const Options& options, std::ostream& out);
ExitStatus live(Session& session, const Options& options, std::ostream& out);
ExitStatus faults(Session& session, const Options& options, std::ostream& out);
ExitStatus detect(Session& session, const Options& options, std::ostream& out);
// Progress goes to `err` as the prompt window shows it.
ExitStatus update(Session& session, const Options& options, std::ostream& out, std::ostream& err);
ExitStatus diff(Session& session, const Options& options, std::ostream& out);
ExitStatus restorePoints(Session& session, std::ostream& out);
ExitStatus roadFit(Session& session, const Options& options, std::ostream& out);
ExitStatus report(Session& session, const Options& options);

// The source named "ecu" (read afresh).
inline constexpr const char* kEcuSource = "ecu";
// A source's blocks: the ECU read afresh, a restore point by its name, or a
// calibration file; nothing after saying why not.
std::variant<restore::Blocks, ExitStatus> blocksOf(Session& session, const Options& options,
                                                   const std::string& source);

// Finds the ECU, runs the petrol check and reads both blocks; anything but
// Done ends the command.
ExitStatus readEcu(Session& session, const Options& options);

// Finds the ECU and lets the probe's stream end; anything but Done ends the
// command.
ExitStatus connect(Session& session, const Options& options);

// Finds the ECU and clicks a page's button, whose opening runs the petrol
// check and the read; `opened` tells whether the page came up.
ExitStatus openPage(Session& session, const Options& options, form::CommandButton& button,
                    const std::function<bool()>& opened);

// Stops the live stream as the pages do; if no frame comes to carry the
// stop, sends it straight.
void stopStream(Session& session);

// Says that the link or a transfer failed, as the prompt window does.
void transferFailed(Session& session);

}  // namespace cli
