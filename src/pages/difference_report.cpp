/*
 * Turns the differences between two sets of restore blocks, and restore points themselves, into
 * the text lines the lists show. Each line from difference::compare gets a name taken from the
 * form's own controls: the option caption under its frame for a setting, a fixed label, a model
 * caption, or a raw table word or setting byte with the caption of the page that owns it. The name
 * is followed by both shown values and, for decoded fields only, the raw pair. pointText builds a
 * restore point's line from its time, reason, file, moment, cylinders and version.
 */
#include "pages/difference_report.h"

#include "calibration/data_table.h"
#include "common/codepage.h"
#include "common/numeric.h"
#include "config/user_folders.h"
#include "lang/fonts.h"
#include "lang/messages.h"
#include "pages/model_captions.h"

namespace pages {

namespace {

using config::Setting;

// The option button beside a setting's box on its page, and the frame it
// stands in.
struct Caption {
  const form::Control* frame;
  const form::Control* label;
};

// Settings in the same group map to one frame and one option array, indexed by the setting's
// offset from the group's first member. For example, a setting two places after RegulatorTemp in
// the enum takes Option1[5 + 2], which is Option1[7].
Caption settingCaption(const form::Form1& f, Setting s) {
  const int i = static_cast<int>(s);
  auto from = [i](Setting first) { return i - static_cast<int>(first); };
  switch (s) {
    case Setting::RegulatorTemp:
    case Setting::RpmThreshold:
    case Setting::DualFuelCycles:
    case Setting::SwitchDelay:
      return {&f.Frame7, &f.Option1[5 + from(Setting::RegulatorTemp)]};
    case Setting::MinRailPressure:
    case Setting::DeadTime:
      return {&f.Frame8[0], &f.Option2[from(Setting::MinRailPressure)]};
    case Setting::FuelLevel1:
    case Setting::FuelLevel2:
    case Setting::FuelLevel3:
    case Setting::FuelLevel4:
      return {&f.Frame9, &f.Option3[from(Setting::FuelLevel1)]};
    case Setting::TipInDeltaTime:
    case Setting::TipInEnrich:
    case Setting::TipInStay:
    case Setting::TipInResolve:
      return {&f.Frame8[4], &f.Option5[from(Setting::TipInDeltaTime)]};
    case Setting::TipOutDeltaRpm:
    case Setting::TipOutEnrich:
    case Setting::TipOutStay:
    case Setting::TipOutResolve:
      return {&f.Frame8[5], &f.Option10[from(Setting::TipOutDeltaRpm)]};
    case Setting::PeakTime:
    case Setting::HoldVolts:
      return {&f.Frame8[1], &f.Option4[from(Setting::PeakTime)]};
    case Setting::IdleSwitchRpm:
      return {&f.Frame8[3], &f.Option7[0]};
    case Setting::IdleReturnDelay:
      return {&f.Frame8[3], &f.Option7[2]};
    case Setting::ColdCorrTemp1:
    case Setting::ColdCorrTemp2:
      return {&f.Frame8[2], &f.Option6[from(Setting::ColdCorrTemp1)]};
  }
  // A value outside every listed case falls back to the caption of the group's first slot, Frame7
  // and Option1[5].
  return {&f.Frame7, &f.Option1[5]};
}

// Strips leading and trailing spaces and colons. For example, " Delay: " gives "Delay": the first
// kept character is at 1, the last at 5, so the length is 5. A text made only of those characters
// gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" :");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" :") - first + 1);
}

// A caption as the fitter reads it: "&&" shows as one "&".
std::string shown(const form::Control& c) {
  std::string text = trimmed(c.text());
  // Each search resumes one past the kept "&", so every pair collapses once. For example, "&&&&"
  // becomes "&&", not "&".
  for (auto at = text.find("&&"); at != std::string::npos; at = text.find("&&", at + 1))
    text.erase(at, 1);
  return text;
}

std::string captionName(const Caption& c) {
  const std::string frame = shown(*c.frame);
  const std::string label = shown(*c.label);
  // A frame with no caption leaves the label alone, so the name never starts with " / ".
  return frame.empty() ? label : frame + " / " + label;
}

// The page that owns a configuration entry no box shows: its value is derived
// there or preset with the injectors; none for reserved entries.
const form::Control* entryPage(const form::Form1& f, int entry) {
  // Battery slopes, injector drive presets, flow and injector constants,
  // nozzle, gas pressure sensor, cylinder outputs and count.
  struct Span {
    int first, last;
  };
  // Inclusive ranges of entry numbers, all owned by the vehicle page Frame32.
  constexpr Span kVehicleEntries[] = {{21, 30}, {33, 34}, {37, 37}, {41, 46}, {52, 56}, {79, 80}};
  for (const Span& span : kVehicleEntries)
    if (entry >= span.first && entry <= span.last) return &f.Frame32;
  // The decays follow from the enrichment and resolve time of their frame.
  if (entry == 13) return &f.Frame8[4];
  if (entry == 63) return &f.Frame8[5];
  return nullptr;
}

// The page that writes a data table word no box shows decoded.
const form::Control* wordPage(const form::Form1& f, int word) {
  // Words from FirstDetectionValue up to, but not including, Cleared41 are written by the
  // detection frame Frame6.
  if (word >= data_table::FirstDetectionValue && word < data_table::Cleared41) return &f.Frame6;
  switch (word) {
    case data_table::RefGain:
    case data_table::RefOffset:
      return &f.Command9;
    case data_table::LambdaGainWord:
    case data_table::LambdaOffsetWord:
      return &f.Command15;
    default:
      return nullptr;
  }
}

// The page's caption with the raw place, or the raw place alone.
std::string placeName(const form::Control* page, const std::string& place) {
  const std::string caption = page ? shown(*page) : std::string();
  // With no page, or a page with an empty caption, only the raw place is shown. Otherwise the
  // result reads "caption (place)".
  return caption.empty() ? place : caption + " (" + place + ")";
}

// The caption beside a calibration word's box on the calibration screen.
const form::Label* calibrationCaption(const form::Form1& f, int word) {
  switch (word) {
    case data_table::IdlePetrolTime:
      return &f.Label64[0];
    case data_table::IdlePetrolTime2:
      return &f.Label64[1];
    case data_table::GasGain:
      return &f.Label54[4];
    case data_table::GasOffset:
      return &f.Label54[5];
    case data_table::GasGain2:
      return &f.Label54[2];
    case data_table::GasOffset2:
      return &f.Label54[3];
    default:
      return nullptr;
  }
}

}  // namespace

std::string fieldCaption(const form::Form1& f, const LanguageState& lang,
                         const difference::Line& line) {
  using difference::Field;
  switch (line.field) {
    case Field::Setting:
      return captionName(settingCaption(f, static_cast<Setting>(line.index)));
    case Field::InjectionDelay:
      return captionName({&f.Frame32, &f.Label17[3]});
    case Field::DoublePulse:
      return captionName({&f.Frame32, &f.Label17[9]});
    case Field::MinGasTime:
      return captionName({&f.Frame32, &f.Label17[6]});
    case Field::GasToPetrolTime:
      return captionName({&f.Frame8[0], &f.Option2[2]});
    case Field::CalibrationWord:
      if (const form::Label* caption = calibrationCaption(f, line.index))
        return trimmed(caption->text());
      // Model words from Kmap to MapIntercept index kModelCaptions by their offset from Kmap.
      // Other calibration words without a label fall through and are named as a raw table word.
      if (line.index >= data_table::Kmap && line.index <= data_table::MapIntercept)
        return kModelCaptions[static_cast<std::size_t>(line.index - data_table::Kmap)];
      [[fallthrough]];
    case Field::TableWord:
      return placeName(wordPage(f, line.index),
                       lang.message(msg::kTableWord) + " " + std::to_string(line.index));
    // Block entries, and any field not listed, are named as a setting byte by their number, with
    // the owning page's caption when entryPage knows one.
    case Field::BlockEntry:
      break;
  }
  return placeName(entryPage(f, line.index),
                   lang.message(msg::kSettingByte) + " " + std::to_string(line.index));
}

std::string reportLine(const form::Form1& f, const LanguageState& lang,
                       const difference::Line& line) {
  // Only decoded fields get the bracketed raw pair. Table words and block entries show their
  // values without it.
  const bool raw =
      line.field == difference::Field::TableWord || line.field == difference::Field::BlockEntry;
  std::string text = fieldCaption(f, lang, line) + ": " + numeric::plainStr(line.shownA) + " -> " +
                     numeric::plainStr(line.shownB);
  if (!raw) text += "   [" + line.rawA + " -> " + line.rawB + "]";
  return text;
}

std::vector<std::string> differenceReport(const form::Form1& f, const LanguageState& lang,
                                          const restore::Blocks& a, const restore::Blocks& b) {
  std::vector<std::string> out;
  // One report line per difference, in the order compare returns them; identical blocks give an
  // empty report.
  for (const difference::Line& line : difference::compare(a, b))
    out.push_back(reportLine(f, lang, line));
  return out;
}

int reasonEntry(restore::Reason reason) {
  // The reasons up to the program update have their words in one range, the
  // later ones in another.
  const int r = static_cast<int>(reason);
  const int first = static_cast<int>(restore::Reason::Factory);
  // Reasons before Factory count from kFirstReason, and Factory and later ones from
  // kFirstLaterReason. For example, if Factory were value 5, value 2 would map to kFirstReason + 2
  // and value 6 to kFirstLaterReason + 1.
  return r < first ? msg::kFirstReason + r : msg::kFirstLaterReason + r - first;
}

std::string pointText(const LanguageState& lang, const restore::PointName& n) {
  std::string origin = lang.message(reasonEntry(n.reason));
  // The stored name is UTF-8 and is converted, with the user-folder extension appended, to the
  // character set of the current language. A point with no file shows only its reason.
  if (!n.file.empty())
    origin += " " + lang::fromUtf8(n.file + user_folders::kExtension,
                                   lang::languageCharset(lang.LanguageIndex));
  // The parts appear in a fixed order: time, two spaces, origin, the moment in brackets, two
  // spaces, the cylinders caption and count, then "v" and the version.
  return restore::shownTime(n.time) + "  " + origin + " (" +
         lang.message(n.moment == restore::Moment::Before ? msg::kMomentBefore
                                                          : msg::kMomentAfter) +
         ")  " + lang.message(msg::kCylindersCaption) + " " + std::to_string(n.cylinders) + ", v" +
         std::to_string(n.version);
}

}  // namespace pages
