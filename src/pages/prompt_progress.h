/*
 * Fits the link's ProgressView interface onto the prompt window. Most calls go straight to
 * form::Prompt. The label text and the bar's value and maximum are read or set on Form2's controls
 * directly. The button layouts are built in the .cpp. Both references are held, not owned, so the
 * forms and the prompt must outlive this object.
 */
#pragma once

#include "form/prompt.h"
#include "link/progress_view.h"

namespace pages {

// The prompt window as long exchanges report their progress: its label, bar
// and buttons.
class PromptProgress final : public ecu_link::ProgressView {
 public:
  PromptProgress(form::Forms& forms, form::Prompt& prompt) : f_(forms), prompt_(prompt) {}

  void show() override { prompt_.show(); }
  void hide() override { prompt_.hide(); }
  void showProgress(const std::string& message, bool hideClose) override {
    prompt_.showProgress(message, hideClose);
  }
  void showFailure(const std::string& message, const std::string& detail1,
                   const std::string& detail2) override {
    prompt_.showFailure(message, detail1, detail2);
  }
  void clearButtons() override;
  void showDone(const std::string& message) override;
  // Changes only the label; the bar and the buttons stay as they are.
  void setMessage(const std::string& message) override { f_.form2.Label1.setText(message); }
  void animate(int intervalMs) override { prompt_.animate(intervalMs); }
  void stopAnimation() override { prompt_.stopAnimation(); }
  void setAnimationInterval(int intervalMs) override { prompt_.setAnimationInterval(intervalMs); }
  // Reads Form2's bar itself, so it reports the value whichever call set it.
  int progress() const override { return f_.form2.ProgressBar1.value(); }
  void setProgress(int value) override { prompt_.setProgress(value); }
  void setProgressMax(int max) override { f_.form2.ProgressBar1.setMax(max); }

 private:
  form::Forms& f_;
  form::Prompt& prompt_;
};

}  // namespace pages
