#pragma once

#include <string>

namespace ecu_link {

// What a long exchange with the ECU shows while it runs: a message, a bar
// that moves as the exchange goes or on its own, and how it ended. The
// exchanges report here and paint nothing; the composition root binds it to
// the prompt window.
class ProgressView {
 public:
  virtual ~ProgressView() = default;

  virtual void show() = 0;
  virtual void hide() = 0;
  // The fitter waits: no buttons (and no way to close when `hideClose`), an
  // empty bar and `message` above it.
  virtual void showProgress(const std::string& message, bool hideClose) = 0;
  // No buttons and an empty bar, before the window shows.
  virtual void clearButtons() = 0;
  // The exchange failed: the bar gives way to the close button.
  virtual void showFailure(const std::string& message, const std::string& detail1,
                           const std::string& detail2) = 0;
  // The exchange is done and confirmed: `message`, no bar, the close button.
  virtual void showDone(const std::string& message) = 0;
  // The message changes while the bar goes on.
  virtual void setMessage(const std::string& message) = 0;

  // The bar moves by itself every `intervalMs` until stopped.
  virtual void animate(int intervalMs) = 0;
  virtual void stopAnimation() = 0;
  // The interval the bar moves at when animated next.
  virtual void setAnimationInterval(int intervalMs) = 0;
  // The bar as the exchange moves it.
  virtual int progress() const = 0;
  virtual void setProgress(int value) = 0;
  virtual void setProgressMax(int max) = 0;
};

}  // namespace ecu_link
