/*
 * Builds the texts for a refused fit, for bands left out by trim and for a damaged map file from
 * language entries, and formats fit figures with a fixed point and decimal count.
 */
#include "pages/road_fit_text.h"

#include <charconv>

#include "common/numeric.h"
#include "lang/messages.h"

namespace pages {

std::string roadFitRefusalText(const LanguageState& lang, const calibration::RoadFit& fit) {
  // NoLine has its own entry; any other verdict that reaches here gets the drive-more entry with
  // driveMoreFromMbar - driveMoreToMbar in mbar.
  const std::string why = fit.verdict == calibration::RoadFitVerdict::NoLine
                              ? lang.message(msg::kRoadFitNoLine)
                              : lang.message(msg::kRoadFitDriveMore) + " " +
                                    numeric::plainStr(fit.driveMoreFromMbar) + " - " +
                                    numeric::plainStr(fit.driveMoreToMbar) + " mbar.";
  const std::string trim = beyondTrimText(lang, fit);
  return trim.empty() ? why : trim + " " + why;
}

std::string beyondTrimText(const LanguageState& lang, const calibration::RoadFit& fit) {
  if (fit.bandsBeyondTrim == 0) return {};
  return lang.message(msg::kRoadFitBeyondTrim) + " " + std::to_string(fit.bandsBeyondTrim) + ". " +
         lang.message(msg::kRoadFitTrimWhy);
}

std::string fixedText(double value, int decimals) {
  // Adding 0.0 turns a -0.0 from rounding into +0.0, so e.g. -0.0004 at 3 decimals prints "0.000",
  // not "-0.000".
  const double shown = numeric::round(value, decimals) + 0.0;
  // to_chars: a point whatever the locale the toolkit set.
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, decimals);
  return std::string(text, end.ptr);
}

std::string mapFileFaultText(const LanguageState& lang, int lead,
                             const calibration::MapFileFault& fault) {
  using Kind = calibration::MapFileFault::Kind;
  std::string text = lang.message(lead) + " " + fault.file;
  // An unreadable file names only the file; other kinds add the line number, and Torn adds its own
  // note as well.
  if (fault.kind == Kind::Unreadable) return text + ".";
  text += ", " + lang.message(msg::kRoadFitLine) + " " + std::to_string(fault.line);
  if (fault.kind == Kind::Torn) text += ", " + lang.message(msg::kRoadFitTorn);
  return text + ".";
}

}  // namespace pages
