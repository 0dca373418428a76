/*
 * Drives the prompt window (form2) with the main window's Timer20. show and hide pair the prompt's
 * visibility with disabling and re-enabling the main window. showProgress resets and shows the
 * bar, animate starts the timer whose tick handler, installed at construction, advances it, and
 * showFailure stops the timer and brings back KAPAT in place of the bar.
 */
#include "form/prompt.h"

namespace form {

Prompt::Prompt(Forms& forms) : f_(forms) {
  // The bar never reaches its end on its own: only the operation ends it.
  f_.form1.Timer20.onTick = [this] {
    ProgressBar& bar = f_.form2.ProgressBar1;
    bar.setValue(bar.value() + 1);
    // The bar holds short of 40: at 39 a tick sets 40, which is put back to 39.
    if (bar.value() >= 40) bar.setValue(39);
  };
}

void Prompt::show() {
  f_.form2.setVisible(true);
  f_.form1.setEnabled(false);
}

void Prompt::hide() {
  f_.form2.setVisible(false);
  f_.form1.setEnabled(true);
}

void Prompt::showProgress(const std::string& message, bool hideClose) {
  Form2& p = f_.form2;
  p.Command1.setVisible(false);
  p.Command2.setVisible(false);
  p.Command3.setVisible(false);
  if (hideClose) p.Command4.setVisible(false);
  p.ProgressBar1.setValue(0);
  p.Label1.setText(message);
  p.ProgressBar1.setVisible(true);
  show();
}

void Prompt::showFailure(const std::string& message, const std::string& detail1,
                         const std::string& detail2) {
  Form2& p = f_.form2;
  // Stopped before hiding the bar, so no further tick moves it.
  stopAnimation();
  p.ProgressBar1.setVisible(false);
  p.Command4.setVisible(true);
  p.Label1.setText(message);
  p.Label2[0].setText(detail1);
  p.Label2[1].setText(detail2);
}

void Prompt::animate(int intervalMs) {
  f_.form1.Timer20.setInterval(intervalMs);
  f_.form1.Timer20.setEnabled(true);
}

void Prompt::stopAnimation() {
  f_.form1.Timer20.setEnabled(false);
}

void Prompt::setProgress(int value) {
  f_.form2.ProgressBar1.setValue(value);
}

void Prompt::setAnimationInterval(int intervalMs) {
  f_.form1.Timer20.setInterval(intervalMs);
}

}  // namespace form
