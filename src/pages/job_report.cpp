/*
 * Turns a JobInput into a JobReport made of UTF-8 rows. jobReport fills the header, the settings
 * and calibration sections from the block fields, and the road map plot. Fit bands are added when
 * any were given, and faults and the last write only for blocks read from the ECU. The Texts
 * helper holds the language and the charset of Combo1's font, and every message or caption passes
 * through it to UTF-8. reportFileName builds the offered file name from a time point.
 */
#include "pages/job_report.h"

#include <chrono>
#include <cstdio>

#include "calibration/data_table.h"
#include "calibration/road_map.h"
#include "common/codepage.h"
#include "common/numeric.h"
#include "config/block_difference.h"
#include "config/config_codecs.h"
#include "lang/messages.h"
#include "pages/difference_report.h"
#include "pages/model_captions.h"
#include "tools/fault_list.h"

namespace pages {

namespace {

// The unit a calibration value is shown in; the screen's captions name none.
const char* unitOf(int word) {
  // Words not listed get no unit, and their caption alone names them.
  switch (word) {
    case data_table::RefOffset:
    case data_table::GasOffset:
    case data_table::GasOffset2:
    case data_table::IdlePetrolTime:
    case data_table::IdlePetrolTime2:
    case data_table::Omap:
      return " ms";
    case data_table::Kmap:
      return " ms/mbar";
    case data_table::MapIntercept:
      return " mbar";
    default:
      return "";
  }
}

// The texts of the report in the language's letters.
struct Texts {
  const LanguageState& lang;
  // The code page the message bytes are in; every text passes through utf8 with it before it lands
  // in a row.
  int charset;
  std::string utf8(const std::string& bytes) const { return lang::toUtf8(bytes, charset); }
  std::string message(int entry) const { return utf8(lang.message(entry)); }
};

// Formats with a run-time number of decimals through %.*f: fixed(1013.25, 0) gives "1013" and
// fixed(12.36, 1) gives "12.4".
std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::vector<ReportRow> header(const Texts& t, const JobInput& in) {
  // Any version of zero or below is shown as "-" rather than as a number.
  const int version = restore::versionOf(in.blocks);
  return {{t.message(msg::kReportVehicle), in.vehicle},
          {t.message(msg::kReportDate), restore::shownTime(in.time) + " UTC"},
          {t.message(msg::kReportSource), in.fromEcu ? t.message(msg::kSourceEcu) : in.source},
          {t.message(msg::kReportToolVersion), ECUTOOL_VERSION},
          // A calibration file leaves the version out.
          {t.message(msg::kReportEcuVersion), version > 0 ? std::to_string(version) : "-"},
          {t.message(msg::kCylindersCaption), std::to_string(restore::cylindersOf(in.blocks))}};
}

void addFields(const form::Form1& f, const Texts& t, const JobInput& in, JobReport& r) {
  // Calibration words go to the calibration section, with the value passed through shownModelValue
  // and a unit appended. Every other field goes to settings with its shown value as it stands.
  // Rows keep the order that difference::fields yields.
  for (const difference::Line& line : difference::fields(in.blocks)) {
    const std::string caption = t.utf8(fieldCaption(f, t.lang, line));
    if (line.field == difference::Field::CalibrationWord)
      r.calibration.rows.push_back(
          {caption,
           numeric::plainStr(shownModelValue(line.index, line.shownA)) + unitOf(line.index)});
    else
      r.settings.rows.push_back({caption, numeric::plainStr(line.shownA)});
  }
  // The lambda calibration's words have no box of their own: named as the
  // difference report names them, by the page that sets them.
  for (int word : {data_table::LambdaGainWord, data_table::LambdaOffsetWord}) {
    // A Line built by hand with only its field and index set, so that fieldCaption finds the table
    // word's caption as it would for a real difference line. The value is read straight from the
    // block's table.
    difference::Line line;
    line.field = difference::Field::TableWord;
    line.index = word;
    r.calibration.rows.push_back(
        {t.utf8(fieldCaption(f, t.lang, line)),
         numeric::plainStr(in.blocks.table[static_cast<std::size_t>(word)])});
  }
}

ReportSection faults(const Texts& t, const restore::Blocks& b) {
  ReportSection s{t.message(msg::kReportFaults), {}};
  // setFaults picks the fault indices from the table under the block's fault mode, and each row
  // pairs an index with its text.
  for (int index : tools::setFaults(b.table, b.block[config::FaultMode]))
    s.rows.push_back({std::to_string(index), t.utf8(tools::faultText(t.lang, index))});
  // A report with no faults still gets the section, holding a single "none" row.
  if (s.rows.empty()) s.rows.push_back({t.message(msg::kReportNone), ""});
  return s;
}

bool sameEcu(const restore::PointName& n, const restore::Blocks& b) {
  return n.cylinders == restore::cylindersOf(b) && n.version == restore::versionOf(b);
}

// The last write to this ECU as its restore points tell it: a point kept
// after a write exists only when the write was verified; a point kept before
// with none after it means the write was never confirmed.
ReportSection lastWrite(const Texts& t, const JobInput& in) {
  ReportSection s{t.message(msg::kReportLastWrite), {}};
  const std::string pointCaption = t.message(msg::kReportRestorePoint);
  // Points are listed newest first, so the first one that matches this ECU's cylinder count and
  // version is its latest write.
  auto it = in.points.begin();
  while (it != in.points.end() && !sameEcu(it->name, in.blocks)) ++it;
  if (it == in.points.end()) {
    s.rows.push_back({t.message(msg::kReportNone), ""});
    return s;
  }
  const restore::Point newest = *it;
  // An After point is kept only for a verified write, so the newest point's moment alone decides
  // whether the write was verified.
  const bool verified = newest.name.moment == restore::Moment::After;
  s.rows.push_back(
      {restore::shownTime(newest.name.time) + " UTC", t.message(reasonEntry(newest.name.reason))});
  s.rows.push_back({"", t.message(verified ? msg::kReportVerified : msg::kReportNotVerified)});
  std::optional<restore::Point> before;
  // When the write is unverified, the newest point is itself the Before point. When it is
  // verified, the search goes on through older points for a Before point with the same ECU and
  // reason; if none is found, only the After row is listed.
  if (!verified)
    before = newest;
  else
    for (auto b = it + 1; b != in.points.end(); ++b)
      if (sameEcu(b->name, in.blocks) && b->name.moment == restore::Moment::Before &&
          b->name.reason == newest.name.reason) {
        before = *b;
        break;
      }
  // Each row's caption is the point caption followed by the moment in brackets, and its value is
  // the point's bare file name.
  const auto pointRow = [&](const restore::Point& p) {
    s.rows.push_back({pointCaption + " (" +
                          t.message(p.name.moment == restore::Moment::Before ? msg::kMomentBefore
                                                                             : msg::kMomentAfter) +
                          ")",
                      p.file.filename().string()});
  };
  // The Before row comes first: a verified write lists up to two points, an unverified one only
  // its Before point.
  if (before) pointRow(*before);
  if (verified) pointRow(newest);
  return s;
}

ReportSection bands(const Texts& t, const std::vector<ReportBand>& bands) {
  ReportSection s{t.message(msg::kReportBands), {}};
  // Each band row reads like "800 - 1200 mbar" paired with "42    6.3 %  ->  1.8 %": the range has
  // no decimals and the errors have one.
  for (const ReportBand& b : bands)
    s.rows.push_back({fixed(b.fromMbar, 0) + " - " + fixed(b.toMbar, 0) + " mbar",
                      std::to_string(b.count) + "    " + fixed(b.errorBefore, 1) + " %  ->  " +
                          fixed(b.errorAfter, 1) + " %"});
  return s;
}

}  // namespace

JobReport jobReport(const form::Form1& f, const LanguageState& lang, const JobInput& in) {
  // The charset of Combo1's font decides how every message's bytes become UTF-8.
  const Texts t{lang, f.Combo1.font().charset};
  JobReport r;
  r.title = t.message(msg::kReportTitle);
  r.vehicle = in.vehicle;
  r.pageCaption = t.message(msg::kReportPage);
  r.header = header(t, in);
  r.settings.title = t.message(msg::kReportSettings);
  r.calibration.title = t.message(msg::kReportCalibration);
  addFields(f, t, in, r);
  // The plot reuses the limits of the road page's main plot, with the time axis starting at zero.
  r.plot = {t.message(msg::kReportRoadMaps),
            "MAP (mbar)",
            "TonP (ms)",
            calibration::kMainPlotMinMap,
            calibration::kMainPlotMaxMap,
            0,
            calibration::kMainPlotMaxTime,
            in.petrol,
            in.gas};
  // Each optional section stays empty unless its input exists, so a report made from a file has no
  // bands unless a fit was given, and never has faults or a last write.
  if (!in.bands.empty()) r.bands = bands(t, in.bands);
  if (in.fromEcu) {
    r.faults = faults(t, in.blocks);
    r.lastWrite = lastWrite(t, in);
  }
  return r;
}

std::string reportFileName(restore::Clock::time_point t) {
  std::string stamp = restore::shownTime(t);  // "2026-12-13 07:15:00"
  std::string name;
  // Takes the first 16 characters, up to the minutes, drops '-' and ':', and turns the space into
  // '-', so the seconds never reach the name.
  for (char c : stamp.substr(0, 16))
    if (c != '-' && c != ':') name += c == ' ' ? '-' : c;
  return name + "-report.pdf";
}

}  // namespace pages
