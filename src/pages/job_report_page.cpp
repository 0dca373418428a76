/*
 * Wires the two report buttons to make(), which checks that ECU blocks are held, asks for the
 * vehicle line and a PDF path, gathers the input and hands the report to the print callback. Each
 * failing step shows a warning and stops. input() can also be called on its own: it reads the road
 * maps and, only for ECU blocks, the restore points. fitTaken keeps the bands of the last road fit
 * in fitBands, which every later input copies.
 */
#include "pages/job_report_page.h"

#include "common/codepage.h"
#include "lang/messages.h"
#include "pages/calibration_file_page.h"
#include "pages/road_fit_text.h"

namespace pages {

JobReportPage::JobReportPage(JobReportPageDeps deps) : d_(deps) {
  for (form::CommandButton* b : {&d_.form.CommandReport, &d_.form.CommandReportTools})
    b->onClick = [this] { busy_.run([this] { make(); }); };
}

void JobReportPage::showCaptions() {
  // Without a language file the design captions stay.
  const std::string& text = d_.lang.message(msg::kReportButton);
  if (text.empty()) return;
  d_.form.CommandReport.setText(text);
  d_.form.CommandReportTools.setText(text);
}

std::variant<JobInput, MapProblem> JobReportPage::input(
    const restore::Blocks& blocks, bool fromEcu, const std::string& source,
    const std::string& vehicle, const std::filesystem::path& mapFolder) const {
  // The report time is the wall clock at this call. The petrol, gas and points lists start empty,
  // and fitBands is copied in.
  JobInput in{blocks, fromEcu, source, vehicle, d_.clock(), {}, {}, {}, fitBands};
  auto maps = calibration::readRoadMaps(mapFolder);
  // A damaged map file ends the input at once, before any restore point is read.
  if (const auto* fault = std::get_if<calibration::MapFileFault>(&maps)) return MapProblem{*fault};
  in.petrol = std::move(std::get<calibration::RoadMaps>(maps).petrol);
  in.gas = std::move(std::get<calibration::RoadMaps>(maps).gas);
  // Only ECU blocks get restore points, since a file carries no write history.
  if (fromEcu) in.points = restore::list(d_.transfers.restoreFolder());
  return in;
}

void JobReportPage::fitTaken(const calibration::RoadFit& fit) {
  fitBands.clear();
  // A band is kept only when it has evidence and both errors present. Its count is the sum of its
  // petrol and gas points.
  for (const calibration::RoadFitBand& b : fit.bands)
    if (b.evidence && b.errorBeforePct && b.errorAfterPct)
      fitBands.push_back({b.fromMbar, b.toMbar, b.petrolPoints + b.gasPoints, *b.errorBeforePct,
                          *b.errorAfterPct});
}

void JobReportPage::warn(const std::string& text) {
  d_.dialogs.messageBox({text, "", platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         d_.form.Combo1.font().charset});
}

void JobReportPage::make() {
  const int charset = d_.form.Combo1.font().charset;
  const auto& ecu = d_.transfers.ecuHolds();
  // Without blocks held from the ECU there is nothing to report, so the user is warned before any
  // dialog asks for input.
  if (!ecu) {
    warn(d_.lang.message(msg::kEcuNotRead));
    return;
  }
  const auto vehicle = d_.dialogs.askText(
      {d_.lang.message(msg::kReportTitle), d_.lang.message(msg::kReportVehicle), charset});
  // Cancelling the vehicle dialog, or the file dialog below, ends make without a message.
  if (!vehicle) return;
  const auto file = d_.dialogs.saveFile(
      {lang::toUtf8(d_.lang.message(msg::kReportTitle), charset),
       (d_.files.userFilesDir / reportFileName(d_.clock())).string(), "PDF (*.pdf)", "pdf"});
  if (!file) return;
  auto made = input(*ecu, true, "", *vehicle, mapFolder());
  if (const auto* problem = std::get_if<MapProblem>(&made)) {
    warn(mapFileFaultText(d_.lang, msg::kReportMapDamaged, problem->fault));
    return;
  }
  // An unset print callback counts as a failed write and brings up the same warning.
  if (!print || !print(report(std::get<JobInput>(made)), *file)) {
    warn(d_.lang.message(msg::kReportNotWritten) + "\n" + lang::fromUtf8(*file, charset));
    return;
  }
  const platform::MessageResult open = d_.dialogs.messageBox(
      {d_.lang.message(msg::kReportOpenIt) + "\n" + lang::fromUtf8(*file, charset), "",
       platform::MessageButtons::OkCancel, platform::MessageIcon::Information, charset});
  // The written file is opened only when the user answers Ok.
  if (open == platform::MessageResult::Ok) d_.dialogs.showDocument(*file);
}

}  // namespace pages
