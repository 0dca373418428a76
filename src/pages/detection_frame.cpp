#include "pages/detection_frame.h"

#include <variant>

#include "common/numeric.h"
#include "config/config_codecs.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace pages {

namespace {

std::vector<form::CommandButton*> lockedButtons(form::Form1& f) {
  return {&f.Command30, &f.Command33, &f.Command23, &f.Command68[0], &f.Command68[1]};
}

}  // namespace

DetectionFrame::DetectionFrame(DetectionFrameDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command69.onClick = [this] {
    form::Form1& f = d_.form;
    f.Label19.setText(" ");
    f.Frame6.setVisible(true);
    f.Command33.setVisible(true);
    f.Frame32.setVisible(false);
  };
  f.Command33.onClick = [this] {
    d_.form.Frame6.setVisible(false);
    d_.form.Frame32.setVisible(true);
  };
  f.Command30.onClick = [this] { start(); };
  f.Timer8.onTick = [this] { finish(); };
}

void DetectionFrame::lock(bool measuring) {
  const auto buttons = lockedButtons(d_.form);
  if (measuring) wasEnabled_.clear();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (measuring) {
      wasEnabled_.push_back(buttons[i]->enabled());
      buttons[i]->setEnabled(false);
    } else {
      buttons[i]->setEnabled(wasEnabled_[i]);
    }
  }
}

void DetectionFrame::status(int message) {
  d_.form.Label19.setText(d_.lang.message(message));
}

void DetectionFrame::start() {
  form::Form1& f = d_.form;
  LinkState& s = d_.linkState;
  status(msg::kDetecting);
  lock(true);
  // A running stream (the lambda page leaves one) would mix its frames into
  // the answer: stop it, let its last bytes arrive and drop them.
  if (s.CommMode == frames::kModeLive || s.CommMode == frames::kModeCalibration) {
    // The input is discarded after the pause whether the stop went out or not.
    (void)d_.link.send(s.CommMode == frames::kModeLive ? frames::kStopLive
                                                       : frames::kStopCalibration);
    d_.watchdog.stop();
    s.CommMode = frames::kModeStopped;
    d_.link.pause(150);
  }
  d_.port.discardInput();
  s.DetectionActive = 1;
  f.Timer8.setEnabled(true);
  // Lost, it gets no answer, and Timer8 ends the detection with its message.
  (void)d_.link.send(frames::kStartDetection);
  d_.loop.doEvents();
}

std::vector<std::uint8_t> DetectionFrame::readReply() {
  std::vector<std::uint8_t> reply;
  std::uint8_t b = 0;
  while (reply.size() < config::kDetectionReplyLength && d_.port.read(b)) {
    reply.push_back(b);
    d_.loop.doEvents();
  }
  // More bytes than an answer holds: something came in between, and which of
  // them are the answer cannot be told.
  if (d_.port.inBufferCount() > 0) reply.clear();
  d_.port.discardInput();
  return reply;
}

void DetectionFrame::finish() {
  form::Form1& f = d_.form;
  f.Timer8.setEnabled(false);
  d_.linkState.DetectionActive = 0;
  status(msg::kCompleted);
  d_.loop.doEvents();
  d_.loop.doEvents();
  const std::vector<std::uint8_t> reply = readReply();
  lock(false);

  // Only a whole answer behind the command's echo counts; otherwise the
  // results of the last good run stay.
  const bool echoed = reply.size() >= 3 && reply[0] == frames::kStartDetection[0] &&
                      reply[1] == frames::kStartDetection[1] &&
                      reply[2] == frames::kStartDetection[2];
  const auto result = config::decodeDetection(reply);
  if (!echoed || std::holds_alternative<config::DetectionFault>(result)) {
    const bool noCylinder =
        echoed && std::get<config::DetectionFault>(result) == config::DetectionFault::NoCylinder;
    status(noCylinder ? msg::kDetectionNoCylinder : msg::kDetectionNoAnswer);
    return;
  }
  apply(std::get<config::Detection>(result));
}

void DetectionFrame::apply(const config::Detection& d) {
  form::Form1& f = d_.form;
  d_.settings.SettingsChanged = 1;
  d_.values.DetectionValues = d.values;
  const std::string& type = d_.lang.InjectionTypeNames[d.typeEntry];
  f.Text10[0].setText(type);
  f.Text12[0].setText(type);
  f.Text10[1].setText(d.order);
  const std::string count = numeric::plainStr(d.cylinderCount);
  f.Text10[2].setText(count);
  f.Text18.setText(count);
  d_.config.ConfigBlock[config::CylinderCount] = d.cylinderCount;
  d_.loop.doEvents();
}

}  // namespace pages
