/*
 * Shows the configuration block on the settings pages and works out the injector figures that no
 * box shows. Each section decoder reads ConfigBlock, the unpacked OptionFlags or the shared
 * DataTable, writes text boxes, check boxes, a scroll bar or ConfigState::figures, and ends with
 * done(). tkonvert fills the flag arrays that tipin, tipout, idlertn, coldcor, sivicik and
 * dabilpals read, so it has to run before them. konvert writes the flags back, so the block
 * matches the check boxes after an edit.
 */
#include "pages/section_decoders.h"

#include <algorithm>

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "config/config_codecs.h"
#include "config/vehicle_codecs.h"
#include "lang/messages.h"

namespace pages {

using namespace config;

namespace {

// What a box of a switched-off correction shows.
const std::string kSixBlanks(6, ' ');
// The second box of the idle and cold corrections (Text14[2], Text13[1]) gets seven blanks while
// its correction is off, and the first boxes get six.
const std::string kSevenBlanks(7, ' ');

// The settings pages show numbers as the configuration codecs write them,
// without the live page's leading blank.
using numeric::plainStr;

// The setting `i` places after `first` in the settings table.
Setting offset(Setting first, int i) {
  // Relies on the settings of a group having consecutive enum values: offset(TipInDeltaTime, 2) is
  // the third tip-in setting.
  return static_cast<Setting>(static_cast<int>(first) + i);
}

}  // namespace

// Runs the loop's pending events; every section decoder calls it as its last step.
void SectionDecoders::done() {
  d_.loop.doEvents();
}

// The bits of byte A fill OptionFlags from index 0 and those of byte B fill it from index 8. Byte
// C becomes OptionFlags2 as a whole.
void SectionDecoders::tkonvert() {
  ConfigState& c = d_.config;
  const auto a = unpackBits(c.ConfigBlock[OptionBitsA]);
  const auto b = unpackBits(c.ConfigBlock[OptionBitsB]);
  std::copy(a.begin(), a.end(), c.OptionFlags.begin());
  std::copy(b.begin(), b.end(), c.OptionFlags.begin() + 8);
  c.OptionFlags2 = unpackBits(c.ConfigBlock[OptionBitsC]);
  d_.form.Check4.setChecked(c.OptionFlags[13] != 0);
  d_.form.Check8.setChecked(c.OptionFlags2[0] != 0);
  d_.form.Check9.setChecked(c.OptionFlags2[4] != 0);
}

// Reverse of tkonvert, packing from the same start indices, so a flag changed in the arrays only
// reaches the block through this call.
void SectionDecoders::konvert() {
  ConfigState& c = d_.config;
  c.ConfigBlock[OptionBitsA] = packBits(c.OptionFlags.data());
  c.ConfigBlock[OptionBitsB] = packBits(c.OptionFlags.data() + 8);
  c.ConfigBlock[OptionBitsC] = packBits(c.OptionFlags2.data());
}

void SectionDecoders::tipin() {
  const bool on = d_.config.OptionFlags[6] != 0;
  d_.form.Check5.setChecked(on);
  // While the correction is off, the boxes show blanks but its values stay in the block, so
  // turning it back on shows them again.
  for (int i = 0; i <= 3; ++i)
    d_.form.Text8[i].setText(on ? shown(offset(Setting::TipInDeltaTime, i)) : kSixBlanks);
  done();
}

void SectionDecoders::tipout() {
  const bool on = d_.config.OptionFlags[7] != 0;
  d_.form.Check6.setChecked(on);
  for (int i = 0; i <= 3; ++i)
    d_.form.Text9[i].setText(on ? shown(offset(Setting::TipOutDeltaRpm, i)) : kSixBlanks);
  done();
}

void SectionDecoders::isit() {
  d_.form.Text23[0].setText(shown(Setting::PeakTime));
  d_.form.Text23[1].setText(shown(Setting::HoldVolts));
  done();
}

void SectionDecoders::watertemp() {
  d_.form.Text2[4].setText(shown(Setting::RegulatorTemp));
  done();
}

void SectionDecoders::gecrpm() {
  d_.form.Text2[5].setText(shown(Setting::RpmThreshold));
  done();
}

void SectionDecoders::overdelay() {
  d_.form.Text2[6].setText(shown(Setting::DualFuelCycles));
  d_.form.Text2[7].setText(shown(Setting::SwitchDelay));
  done();
}

void SectionDecoders::mingas() {
  d_.form.Text3[4].setText(shown(Setting::MinRailPressure));
  d_.form.Text3[5].setText(shown(Setting::DeadTime));
  // The shared table holds the petrol time at 2000 per unit: a stored 6000 shows as 3.
  d_.form.Text3[0].setText(plainStr(d_.shared.DataTable[data_table::GasToPetrolTime] / 2000));
  done();
}

void SectionDecoders::sevye() {
  for (int i = 0; i <= 3; ++i) d_.form.Text4[1 + i].setText(shown(offset(Setting::FuelLevel1, i)));
  done();
}

void SectionDecoders::sivicik() {
  d_.form.Text2[0].setText(d_.lang.message(
      d_.config.OptionFlags[14] != 0 ? msg::kSwitchOverText40 : msg::kSwitchOverText41));
  done();
}

void SectionDecoders::setScroll(form::HScrollBar& bar, unsigned value) {
  // The bar only holds its own range; the box beside it shows the true value.
  d_.config.SuppressScrollEvents = 1;
  // A value past the bar's range pins the bar at its end. With max 255 and a stored 300, the bar
  // sits at 255 while Text7 shows the time of 300.
  bar.setValue(std::clamp(static_cast<int>(value), bar.min(), bar.max()));
  d_.config.SuppressScrollEvents = 0;
}

void SectionDecoders::injdelay() {
  const unsigned v = word(d_.config.ConfigBlock, InjectionDelay);
  setScroll(d_.form.HScroll4, v);
  d_.form.Text7[0].setText(plainStr(timeMs(v)));
  done();
}

void SectionDecoders::dabilpals() {
  const unsigned v = word(d_.config.ConfigBlock, DoublePulseTime);
  setScroll(d_.form.HScroll5, v);
  d_.form.Text7[1].setText(plainStr(timeMs(v)));
  d_.form.Check8.setChecked(d_.config.OptionFlags2[0] != 0);
  done();
}

void SectionDecoders::gazolu() {
  // Only the figure is stored here; Text7[2] shows the minimum gas time from the shared DataTable
  // instead.
  d_.config.figures.GasDeadTime = timeMs(word(d_.config.ConfigBlock, GasDeadTime));
  d_.form.Text7[2].setText(plainStr(minGasTimeMs(d_.shared.DataTable[data_table::MinGasTime])));
  done();
}

void SectionDecoders::idlertn() {
  auto& f = d_.form;
  const auto& flags = d_.config.OptionFlags;
  const bool on = flags[8] != 0;
  f.Check3.setChecked(on);
  // Check7 shows checked only when flag 8 is on as well, whatever flag 12 holds.
  f.Check7.setChecked(on && flags[12] != 0);
  f.Text14[0].setText(on ? shown(Setting::IdleSwitchRpm) : kSixBlanks);
  f.Text14[2].setText(on ? shown(Setting::IdleReturnDelay) : kSevenBlanks);
  done();
}

void SectionDecoders::coldcor() {
  auto& f = d_.form;
  const bool on = d_.config.OptionFlags[2] != 0;
  f.Check1.setChecked(on);
  f.Text13[0].setText(on ? shown(Setting::ColdCorrTemp1) : kSixBlanks);
  f.Text13[1].setText(on ? shown(Setting::ColdCorrTemp2) : kSevenBlanks);
  done();
}

std::string SectionDecoders::shown(Setting s) const {
  return plainStr(shownValue(d_.config.ConfigBlock, s));
}

// Example: a field of 36600 with divisor 18300 gives 2.0.
double SectionDecoders::scaled(int low, double divisor) const {
  return word(d_.config.ConfigBlock, low) / divisor;
}

void SectionDecoders::gazbat() {
  // Unlike the petrol slope in benzbat, this slope is rounded to two decimals.
  d_.config.figures.GasBattSlope = numeric::round(scaled(GasBattSlope, 18300), 2);
  d_.config.figures.GasBattBase = timeMs(word(d_.config.ConfigBlock, GasBattBase));
  done();
}

void SectionDecoders::benzbat() {
  d_.config.figures.PetrolBattSlope = scaled(PetrolBattSlope, 18300);
  d_.config.figures.PetrolBattBase = scaled(PetrolBattBase, 2000);
  done();
}

void SectionDecoders::injhold() {
  d_.config.figures.PeakSlope = scaled(PeakSlope, 18300);
  d_.config.figures.PeakBase = scaled(PeakBase, 2000);
  done();
}

void SectionDecoders::injduty() {
  d_.config.figures.HoldSlope = scaled(HoldSlope, 599496);
  d_.config.figures.HoldBase = scaled(HoldBase, 65536);
  done();
}

void SectionDecoders::frekans() {
  double& code = d_.config.ConfigBlock[FrequencyCode];
  // A code of 0 would divide by zero in the ECU as here: 1 is sent instead.
  if (code == 0) code = 1;
  // The zero check writes 1 back into the block before dividing. A code of 3 gives 666.67.
  d_.config.figures.Frequency = numeric::round(2000 / code, 2);
  done();
}

void SectionDecoders::akis() {
  // The field is halved and rounded before the division by 32768: a field of 65536 gives 32768,
  // then 1.000.
  d_.config.figures.FlowConstant =
      numeric::round(numeric::round(scaled(FlowConstant, 2)) / 32768, 3);
  done();
}

}  // namespace pages
