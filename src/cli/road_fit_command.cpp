/*
 * Works out a new gas gain and offset from the road maps and prints them with the evidence of each
 * pressure band. The maps are read and checked first; then the gain and offset the gas map was
 * recorded with come from the options, from a calibration file's words for the chosen bank, or
 * from the ECU. A fit the evidence cannot support is explained and ends with NotEnoughEvidence;
 * otherwise any notes are said and the result is written to `out`.
 */
#include <ostream>
#include <variant>

#include "calibration/road_maps_read.h"
#include "cli/commands.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "lang/messages.h"
#include "pages/calibration_file_page.h"
#include "pages/road_fit_text.h"

namespace cli {

namespace {

// The pair the gas map was recorded with, before any fit.
struct Recorded {
  double gain = 0;
  double offset = 0;
};

// Bank 2 takes the second pair, any other value the first; parseOptions allows only 1 or 2.
Recorded ofBank(const CalibrationValues& v, int bank) {
  return bank == 2 ? Recorded{v.GasGain2, v.GasOffset2} : Recorded{v.GasGain, v.GasOffset};
}

// Shows the text as a warning box with an Ok button, in the charset of the main form's font.
void sayText(Session& session, const std::string& text) {
  Tool& tool = session.tool();
  session.dialogs().messageBox({text, "", platform::MessageButtons::Ok,
                                platform::MessageIcon::Warning,
                                tool.forms.form1.Command1.font().charset});
}

// The gain and offset the gas map was recorded with: as given, from the
// bank's words of a calibration file, or as the ECU holds them.
std::variant<Recorded, ExitStatus> recordedValues(Session& session, const Options& options) {
  // parseOptions refuses one without the other, so both given means neither the file nor the ECU
  // is needed.
  if (options.gain && options.offset) return Recorded{*options.gain, *options.offset};
  Tool& tool = session.tool();
  if (!options.clb.empty()) {
    FieldReader reader{std::filesystem::path(options.clb)};
    auto result = calibration_file::read(reader);
    if (const auto* problem = std::get_if<FileProblem>(&result)) {
      sayText(session, pages::fileProblemText(tool.lang, *problem, options.clb));
      return ExitStatus::BadFile;
    }
    // Only the decoded table of the file is used, and from it only the pair of the chosen bank.
    return ofBank(data_table::decode(std::get<calibration_file::Contents>(result).table),
                  options.bank);
  }
  // The ECU is read only when neither given values nor a calibration file were supplied; a failed
  // read keeps its own status.
  if (const ExitStatus s = readEcu(session, options); s != ExitStatus::Done) return s;
  return ofBank(tool.calibrationValues, options.bank);
}

// One decimal place, or "-" when the band has no such figure.
std::string percent(const std::optional<double>& value) {
  return value ? pages::fixedText(*value, 1) : "-";
}

}  // namespace

ExitStatus roadFit(Session& session, const Options& options, std::ostream& out) {
  Tool& tool = session.tool();
  const std::filesystem::path folder = options.mapsDir.empty()
                                           ? tool.services.files.systemFilesDir
                                           : std::filesystem::path(options.mapsDir);
  // The maps are checked before the port is opened.
  const auto maps = calibration::readRoadMaps(folder);
  if (const auto* fault = std::get_if<calibration::MapFileFault>(&maps)) {
    sayText(session, pages::mapFileFaultText(tool.lang, msg::kRoadFitBadMapFile, *fault));
    return ExitStatus::BadFile;
  }
  auto recorded = recordedValues(session, options);
  if (const auto* status = std::get_if<ExitStatus>(&recorded)) return *status;
  const Recorded& r = std::get<Recorded>(recorded);

  const calibration::RoadFit fit = calibration::fitRoadMaps(
      calibration::evidenceOf(std::get<calibration::RoadMaps>(maps), r.gain, r.offset));
  // Any verdict other than Fitted ends the command here and prints nothing to `out`.
  if (fit.verdict != calibration::RoadFitVerdict::Fitted) {
    sayText(session, pages::roadFitRefusalText(tool.lang, fit));
    return ExitStatus::NotEnoughEvidence;
  }
  const std::string trim = pages::beyondTrimText(tool.lang, fit);
  // The limit note goes to standard error through say(), the trim text as a box; neither stops the
  // output below.
  if (fit.limited) session.say(msg::kRoadFitLimited);
  if (!trim.empty()) sayText(session, trim);
  out << "gain " << pages::fixedText(fit.gain, 3) << '\n'
      << "offset " << pages::fixedText(fit.offsetMs, 3) << '\n'
      << "steps " << fit.gainSteps << ' ' << fit.offsetSteps << '\n';
  // One line per band: its pressure range, the point counts, the error before and after the fit,
  // and a note when the band was left out for needing more trim than kMaxTrimPct.
  for (const calibration::RoadFitBand& b : fit.bands)
    out << pages::fixedText(b.fromMbar, 0) << '-' << pages::fixedText(b.toMbar, 0)
        << " mbar petrol " << b.petrolPoints << " gas " << b.gasPoints << " before "
        << percent(b.errorBeforePct) << " after " << percent(b.errorAfterPct)
        << (b.beyondTrim
                ? " left out, trim beyond " + pages::fixedText(calibration::kMaxTrimPct, 0) + " %"
                : "")
        << '\n';
  out << std::flush;
  // A failed write to `out` is reported as Usage rather than Done.
  return out ? ExitStatus::Done : ExitStatus::Usage;
}

}  // namespace cli
