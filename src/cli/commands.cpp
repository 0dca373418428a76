/*
 * Provides the steps that most commands share, plus the read and write commands. connect finds the
 * ECU and waits for the probe's stream to stop. readEcu adds the petrol check and the block read.
 * openPage connects and then clicks a page button. transferEnded maps transfer outcomes to exit
 * statuses. Each failure is reported through the session and ends the command with its status.
 */
#include "cli/commands.h"

#include <optional>
#include <variant>

#include "common/task_codes.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "pages/calibration_file_page.h"

namespace cli {

namespace {

// Ends a transfer command by its outcome.
ExitStatus transferEnded(Session& session, TransferOutcome outcome) {
  // Only Done, ReadBackDiffers and NotKept get a status of their own. The other three outcomes
  // fall through to the generic transfer message and LinkFailed.
  switch (outcome) {
    case TransferOutcome::Done:
      return ExitStatus::Done;
    case TransferOutcome::ReadBackDiffers:
      session.say(msg::kDataDiffers);
      return ExitStatus::VerifyFailed;
    case TransferOutcome::NotKept:
      session.say(msg::kRestorePointNotWritten, session.tool().transfers.restoreFolder().string());
      return ExitStatus::NotKept;
    case TransferOutcome::NoReply:
    case TransferOutcome::CopiesDiffer:
    case TransferOutcome::NotSent:
      break;
  }
  transferFailed(session);
  return ExitStatus::LinkFailed;
}

ExitStatus petrolCheck(Session& session) {
  bool done = false;
  // The check succeeds only when the wait did not time out and benzkontrol returned true. A
  // timeout and a false result both end as NotReady.
  if (!session.timedOutDuring([&] { done = session.tool().shell.benzkontrol(); }) && done)
    return ExitStatus::Done;
  session.say(msg::kNotReadyInTime);
  return ExitStatus::NotReady;
}

}  // namespace

void transferFailed(Session& session) {
  session.say(msg::kTransferFailed, "- " + session.text(msg::kTransferFailedDetail1) + " " +
                                        session.text(msg::kTransferFailedDetail2));
}

ExitStatus openPage(Session& session, const Options& options, form::CommandButton& button,
                    const std::function<bool()>& opened) {
  if (const ExitStatus s = connect(session, options); s != ExitStatus::Done) return s;
  // The click runs the page's opening, which waits on the link. A timeout there gives NotReady,
  // while a page that then did not open counts as a link failure.
  if (session.timedOutDuring([&button] { button.click(); })) {
    session.say(msg::kNotReadyInTime);
    return ExitStatus::NotReady;
  }
  if (opened()) return ExitStatus::Done;
  transferFailed(session);
  return ExitStatus::LinkFailed;
}

void stopStream(Session& session) {
  Tool& tool = session.tool();
  // Setting the task code asks the running cycle to stop the stream; the wait below allows it 2
  // seconds to reach the stopped mode.
  tool.shared.TaskCode = task::kStopStream;
  const LinkState& link = tool.linkState;
  if (!session.waitFor([&link] { return link.CommMode == frames::kModeStopped; }, 2)) {
    // Without keep-alives the ECU ends the stream even when this stop is lost.
    (void)tool.link.send(frames::kStopLive);
    // The link is marked stopped here so that later waits for the stopped mode do not hang.
    tool.linkState.CommMode = frames::kModeStopped;
  }
}

ExitStatus probe(Session& session, std::ostream& out) {
  if (!session.discover()) {
    session.say(msg::kNoEcuFound);
    return ExitStatus::NoEcu;
  }
  Tool& tool = session.tool();
  const int n = tool.services.port.portNumber();
  // The port map is indexed from 0 while port numbers start at 1, so COM3 reads entry 2.
  out << "COM" << n << ' ' << session.portMap()[static_cast<std::size_t>(n - 1)]
      << (tool.linkState.EcuWithoutProgram == 1 ? " no-program" : "") << '\n';
  return ExitStatus::Done;
}

ExitStatus connect(Session& session, const Options& options) {
  if (!session.discover()) {
    session.say(msg::kNoEcuFound);
    return ExitStatus::NoEcu;
  }
  Tool& tool = session.tool();
  // Without a program the ECU answers nothing else; the notice has been shown.
  if (tool.linkState.EcuWithoutProgram == 1) return ExitStatus::LinkFailed;
  const LinkState& link = tool.linkState;
  // Nothing else may be sent until the probe's stream has ended; options.timeoutSeconds bounds the
  // wait.
  if (!session.waitFor([&link] { return link.CommMode == frames::kModeStopped; },
                       options.timeoutSeconds)) {
    transferFailed(session);
    return ExitStatus::LinkFailed;
  }
  return ExitStatus::Done;
}

ExitStatus readEcu(Session& session, const Options& options) {
  if (const ExitStatus s = connect(session, options); s != ExitStatus::Done) return s;
  if (const ExitStatus s = petrolCheck(session); s != ExitStatus::Done) return s;
  return transferEnded(session, session.tool().transfers.ecuoku());
}

ExitStatus readSetting(Session& session, const Options& options, std::ostream& out) {
  // The file's temporary is made before the ECU is read, so that a folder
  // that is missing or cannot be written costs no read; the old file stays
  // until the new one is complete.
  std::optional<FieldWriter> file;
  if (!options.out.empty()) {
    // A device or a pipe named as the file is written as it is, never
    // replaced.
    std::error_code ec;
    const bool special = std::filesystem::exists(options.out, ec) &&
                         !std::filesystem::is_regular_file(options.out, ec);
    // Replace writes to a temporary that takes the file's place on close. Direct writes straight
    // into the device or pipe.
    file.emplace(options.out, special ? WriteMode::Direct : WriteMode::Replace);
    if (!file->ok()) {
      session.say(msg::kOutputFolderUnusable, options.out);
      return ExitStatus::OutputNotWritten;
    }
  }
  // The ECU is read only after the output is known to be writable.
  if (const ExitStatus s = readEcu(session, options); s != ExitStatus::Done) return s;
  Tool& tool = session.tool();

  // The bytes the file page's SAVE writes for this setting.
  const calibration_file::Saved saved = calibration_file::forSaving(
      tool.calibrationValues, tool.shared.DataTable, tool.configState.ConfigBlock);
  if (!file) {
    // Without --out, each value goes to standard output as one CRLF-ended line, as the saved file
    // would hold it.
    for (unsigned value : calibration_file::lines(saved.table, tool.configState.ConfigBlock))
      out << formatLine({static_cast<double>(value)}) << "\r\n";
    return ExitStatus::Done;
  }
  calibration_file::writeLines(*file, saved.table, tool.configState.ConfigBlock);
  // A failed close is reported with the last failure text and ends as OutputNotWritten.
  if (!file->close()) {
    session.say(msg::kOutputNotWritten, options.out + ": " + Session::lastFailure());
    return ExitStatus::OutputNotWritten;
  }
  return ExitStatus::Done;
}

ExitStatus writeSetting(Session& session, const Options& options, std::ostream& out) {
  // The whole file is checked before the port is even opened.
  auto result = calibration_file::readFile(options.file);
  Tool& tool = session.tool();
  // A file problem is shown as the file page's warning, using the button font's charset, and ends
  // as BadFile without opening the port.
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    session.dialogs().messageBox({pages::fileProblemText(tool.lang, *problem, options.file), "",
                                  platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                                  tool.forms.form1.Command1.font().charset});
    return ExitStatus::BadFile;
  }
  if (const ExitStatus s = connect(session, options); s != ExitStatus::Done) return s;
  if (const ExitStatus s = petrolCheck(session); s != ExitStatus::Done) return s;
  // result holds Contents here because the FileProblem case has already returned.
  const ExitStatus s = transferEnded(
      session, tool.filesPage.writeContents(std::get<calibration_file::Contents>(result),
                                            restore::Reason::CliWrite));
  // "verified" is printed only when the transfer ended Done.
  if (s == ExitStatus::Done) out << "verified\n" << std::flush;
  return s;
}

}  // namespace cli
