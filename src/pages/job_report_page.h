#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "calibration/road_fit.h"
#include "calibration/road_maps_read.h"
#include "common/opening_guard.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/transfers.h"
#include "pages/job_report.h"
#include "platform/core/dialogs.h"
#include "platform/core/file_locations.h"
#include "platform/core/wall_clock.h"

namespace pages {

struct JobReportPageDeps {
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  platform::WallClock clock;
  form::Form1& form;
  const LanguageState& lang;
  const ecu_link::Transfers& transfers;
};

// A map file that is damaged, and where.
struct MapProblem {
  calibration::MapFileFault fault;
};

// The job report: the report buttons of the calibration file page and of the
// service tools group ask for the vehicle line and a file, and write the
// report of the ECU as last read or verified; the command line makes one the
// same way.
class JobReportPage {
 public:
  explicit JobReportPage(JobReportPageDeps deps);

  // The buttons' captions in the language chosen.
  void showCaptions();

  // What a report of `blocks` is made of, with the road maps of `mapFolder`
  // and the restore points; a map file that is not all numbers stops it.
  std::variant<JobInput, MapProblem> input(const restore::Blocks& blocks, bool fromEcu,
                                           const std::string& source, const std::string& vehicle,
                                           const std::filesystem::path& mapFolder) const;
  // The folder the road page keeps its maps in.
  std::filesystem::path mapFolder() const { return d_.files.systemFilesDir; }
  // The report in the tool's language.
  JobReport report(const JobInput& in) const { return jobReport(d_.form, d_.lang, in); }

  // The bands of the last road fit, printed when present.
  std::vector<ReportBand> fitBands;
  // A road fit was taken: its bands with evidence go into the next report.
  void fitTaken(const calibration::RoadFit& fit);

  // Draws and writes the report: the Qt layer's; false when the file could
  // not be written.
  std::function<bool(const JobReport&, const std::filesystem::path&)> print;

 private:
  void make();
  void warn(const std::string& text);

  JobReportPageDeps d_;
  OpeningGuard busy_;
};

}  // namespace pages
