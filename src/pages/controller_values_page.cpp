/*
 * Ties the controller values page Frame25 to the ControllerValues it edits: Command41 shows the
 * page, the two scroll bars write into the values as they move, and Command40 takes the three text
 * boxes into the values and hides it. showTable decodes a table read from the ECU into
 * CalibrationValues and copies them to the calibration screen's boxes.
 */
#include "pages/controller_values_page.h"

#include "common/numeric.h"

namespace pages {

using numeric::str;

ControllerValuesPage::ControllerValuesPage(form::Form1& form, platform::EventLoop& loop,
                                           ControllerValues& values)
    : f_(form), loop_(loop), v_(values) {
  f_.Command41.onClick = [this] { f_.Frame25.setVisible(true); };
  f_.HScroll6.onChange = [this] {
    f_.Text37[0].setText(str(f_.HScroll6.value()));
    // The box shows the raw scroll value while the stored interval is what correctionInterval
    // makes of it.
    v_.CorrectionInterval = calibration::correctionInterval(f_.HScroll6.value());
    loop_.doEvents();
  };
  f_.HScroll3.onChange = [this] {
    v_.ErrorThreshold = static_cast<std::uint8_t>(f_.HScroll3.value());
    f_.Text37[3].setText(str(f_.HScroll3.value()));
  };
  f_.Command40.onClick = [this] {
    // The texts are parsed only when Command40 is clicked, so typing alone changes nothing.
    v_.DataCount = calibration::dataCountOf(numeric::val(f_.Text37[1].text()));
    v_.Kp = numeric::val(f_.Text37[2].text());
    v_.SpeedConstant = numeric::val(f_.Text37[4].text());
    f_.Frame25.setVisible(false);
    loop_.doEvents();
  };
}

void showTable(const data_table::Table& table, CalibrationValues& values, form::Form1& f) {
  values = data_table::decode(table);
  f.Text20[2].setText(str(values.IdlePetrolTime));
  f.Text20[7].setText(str(values.IdlePetrolTime2));
  f.Text19[4].setText(str(values.GasGain));
  f.Text20[4].setText(str(values.GasOffset));
  // Kmap is rounded to 4 places and Omap to 3 only for display; values keeps the decoded numbers.
  f.Text20[0].setText(str(numeric::round(values.Kmap, 4)));
  f.Text20[1].setText(str(numeric::round(values.Omap, 3)));
  f.Text20[5].setText(str(values.MapSlope));
  f.Text20[6].setText(str(values.MapIntercept));
}

}  // namespace pages
