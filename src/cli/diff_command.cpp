/*
 * Turns comparison sources into blocks and prints differences and restore points. blocksOf reads
 * the ECU for "ecu". It treats a source as a restore point when the name parses as one and a
 * regular file of that name exists in the restore folder, and as a calibration file path
 * otherwise. diff gathers blocks for each source in order, stops at the first failure, and
 * compares the first two.
 */
#include <ostream>
#include <variant>

#include "cli/commands.h"
#include "common/codepage.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "config/restore_points.h"
#include "pages/calibration_file_page.h"
#include "pages/difference_report.h"

namespace cli {

namespace {

std::string utf8(Tool& tool, const std::string& text) {
  // Stored text is in the combo box font's charset and is converted to UTF-8 for output.
  return lang::toUtf8(text, tool.forms.form1.Combo1.font().charset);
}

}  // namespace

std::variant<restore::Blocks, ExitStatus> blocksOf(Session& session, const Options& options,
                                                   const std::string& source) {
  Tool& tool = session.tool();
  if (source == kEcuSource) {
    if (const ExitStatus s = readEcu(session, options); s != ExitStatus::Done) return s;
    // The dereference relies on readEcu having returned Done.
    return *tool.transfers.ecuHolds();
  }
  const std::filesystem::path point = tool.transfers.restoreFolder() / source;
  std::error_code ec;
  // A name that parses as a point but has no file in the restore folder is read as an ordinary
  // path.
  const bool isPoint = restore::parse(source) && std::filesystem::is_regular_file(point, ec);
  auto result = calibration_file::readFile(isPoint ? point : std::filesystem::path(source));
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    session.dialogs().messageBox(
        {pages::fileProblemText(tool.lang, *problem, source, pages::FileUse::ToCompare), "",
         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
         tool.forms.form1.Command1.font().charset});
    return ExitStatus::BadFile;
  }
  const auto& contents = std::get<calibration_file::Contents>(result);
  return restore::Blocks{contents.table, contents.block};
}

ExitStatus diff(Session& session, const Options& options, std::ostream& out) {
  Tool& tool = session.tool();
  std::vector<restore::Blocks> blocks;
  for (const std::string& source : options.sources) {
    auto result = blocksOf(session, options, source);
    if (const auto* status = std::get_if<ExitStatus>(&result)) return *status;
    blocks.push_back(std::get<restore::Blocks>(result));
  }
  const std::vector<std::string> lines =
      pages::differenceReport(tool.forms.form1, tool.lang, blocks[0], blocks[1]);
  for (const std::string& line : lines) out << utf8(tool, line) << '\n';
  out << std::flush;
  // Any reported line gives Differ (7), so a script can test whether the two sources match.
  return lines.empty() ? ExitStatus::Done : ExitStatus::Differ;
}

ExitStatus restorePoints(Session& session, std::ostream& out) {
  Tool& tool = session.tool();
  for (const restore::Point& p : restore::list(tool.transfers.restoreFolder()))
    out << p.file.filename().string() << "  " << utf8(tool, pages::pointText(tool.lang, p.name))
        << '\n';
  out << std::flush;
  return ExitStatus::Done;
}

}  // namespace cli
