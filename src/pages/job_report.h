#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calibration/map_files.h"
#include "config/restore_points.h"
#include "form/form1.h"
#include "lang/language_state.h"

// What a job report puts on paper, as texts and values: built from what the
// tool holds (the ECU's blocks as last read or a calibration file, the road
// maps, the restore points) and drawn by the Qt layer. Texts are UTF-8.
namespace pages {

struct ReportRow {
  std::string caption;
  std::string value;
};

struct ReportSection {
  std::string title;
  std::vector<ReportRow> rows;
};

// One MAP band of a road fit: its points and the mixture error before and
// after the fit, in percent.
struct ReportBand {
  double fromMbar = 0;
  double toMbar = 0;
  int count = 0;
  double errorBefore = 0;
  double errorAfter = 0;
};

// The road maps on the axes of the road page's main plot.
struct ReportPlot {
  std::string title;
  std::string xCaption;
  std::string yCaption;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  std::vector<calibration::MapPoint> petrol;
  std::vector<calibration::MapPoint> gas;
};

struct JobReport {
  std::string title;
  std::string vehicle;
  // "Page": the drawing adds "n / m".
  std::string pageCaption;
  std::vector<ReportRow> header;
  ReportSection settings;
  ReportSection calibration;
  ReportPlot plot;
  // Present only when a road fit was made.
  std::optional<ReportSection> bands;
  // Only for a report of the ECU: a file keeps no faults and no history.
  std::optional<ReportSection> faults;
  std::optional<ReportSection> lastWrite;
};

// What the report is made of.
struct JobInput {
  restore::Blocks blocks;
  // The blocks are the ECU's as last read or verified; else `source` names
  // the calibration file they come from.
  bool fromEcu = true;
  std::string source;
  std::string vehicle;  // UTF-8, as typed
  restore::Clock::time_point time;
  std::vector<calibration::MapPoint> petrol;
  std::vector<calibration::MapPoint> gas;
  // The restore folder's points, newest first.
  std::vector<restore::Point> points;
  std::vector<ReportBand> bands;
};

// The report in the language of `lang`, named by the captions of `f`'s pages.
JobReport jobReport(const form::Form1& f, const LanguageState& lang, const JobInput& in);

// "20261213-0715-report.pdf": the name offered for a new report.
std::string reportFileName(restore::Clock::time_point t);

}  // namespace pages
