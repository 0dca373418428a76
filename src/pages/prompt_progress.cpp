/*
 * Does the two progress-view steps that touch several prompt controls at once: hiding all four
 * buttons while resetting and showing the bar, and showing the final message with only Command4
 * and no bar.
 */
#include "pages/prompt_progress.h"

#include <initializer_list>

namespace pages {

void PromptProgress::clearButtons() {
  form::Form2& p = f_.form2;
  for (form::Control* b :
       std::initializer_list<form::Control*>{&p.Command1, &p.Command2, &p.Command3, &p.Command4})
    b->setVisible(false);
  p.ProgressBar1.setValue(0);
  p.ProgressBar1.setVisible(true);
}

void PromptProgress::showDone(const std::string& message) {
  form::Form2& p = f_.form2;
  p.Label1.setText(message);
  p.ProgressBar1.setVisible(false);
  p.Command4.setVisible(true);
}

}  // namespace pages
