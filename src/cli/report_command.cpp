/*
 * Writes the job report as a PDF: takes the calibration blocks from the ECU or from a calibration
 * file, checks the road-map folder, builds the report input, and writes it to the --out path. Each
 * failure is said to the fitter and returned as its own exit status; only a written PDF gives
 * Done.
 */
#include <variant>

#include "cli/commands.h"
#include "lang/messages.h"
#include "pages/calibration_file_page.h"
#include "pages/road_fit_text.h"
#include "print/report_pdf.h"

namespace cli {

ExitStatus report(Session& session, const Options& options) {
  Tool& tool = session.tool();
  // Either the blocks or the exit status with which reading them already ended.
  auto blocks = blocksOf(session, options, options.from);
  if (const auto* status = std::get_if<ExitStatus>(&blocks)) return *status;
  const bool fromEcu = options.from == kEcuSource;
  const std::filesystem::path maps =
      options.maps.empty() ? tool.jobReport.mapFolder() : std::filesystem::path(options.maps);
  // The error_code overload makes an unreadable path count as not a folder instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(maps, ec)) {
    session.say(msg::kFileNotFound, maps.string());
    return ExitStatus::BadFile;
  }
  auto input = tool.jobReport.input(std::get<restore::Blocks>(blocks), fromEcu, options.from,
                                    options.vehicle, maps);
  // A damaged map file is shown as a warning box and ends the command with BadFile, before
  // anything is written.
  if (const auto* problem = std::get_if<pages::MapProblem>(&input)) {
    session.dialogs().messageBox(
        {pages::mapFileFaultText(tool.lang, msg::kReportMapDamaged, problem->fault), "",
         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
         tool.forms.form1.Combo1.font().charset});
    return ExitStatus::BadFile;
  }
  // A PDF that cannot be written is the only case that gives OutputNotWritten here.
  if (!print::writeReportPdf(tool.jobReport.report(std::get<pages::JobInput>(input)),
                             options.out)) {
    session.say(msg::kReportNotWritten, options.out);
    return ExitStatus::OutputNotWritten;
  }
  return ExitStatus::Done;
}

}  // namespace cli
