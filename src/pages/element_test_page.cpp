#include "pages/element_test_page.h"

#include "pages/ecu_read.h"

#include "common/numeric.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "pages/diagnostic_group.h"
#include "pages/injector_layout.h"
#include "tools/element_commands.h"

namespace pages {

ElementTestPage::ElementTestPage(ElementTestPageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command17.onClick = [this] { opening_.run([this] { open(); }); };
  f.Command65.onClick = [this] { opening_.run([this] { openFlowTest(); }); };
  f.Command38.onClick = [this] { test(); };
  f.Command46.onClick = [this] { leave(); };
  f.Timer5.onTick = [this] { tick(); };
  f.TimerFlowTest.onTick = [this] {
    ++flowSeconds_;
    showFlowStatus();
  };
  // One element at a time.
  for (int i = tools::kSwitchOption; i <= tools::kLastOption; ++i)
    f.Option9[i].onClick = [this, i] {
      for (int j = tools::kSwitchOption; j <= tools::kLastOption; ++j)
        if (j != i) d_.form.Option9[j].setValue(0);
    };
}

void ElementTestPage::showFrame(int captionEntry) {
  form::Form1& f = d_.form;
  f.Frame5.setVisible(true);
  form::menukapat(f, d_.loop);
  for (form::Control* c : diagnosticButtons(f)) c->setVisible(false);
  f.Frame5.setText(d_.lang.message(captionEntry));
}

void ElementTestPage::restoreOptions() {
  d_.form.Option9[tools::kSwitchOption].setVisible(true);
  d_.form.Option9[tools::kValveOption].setVisible(true);
  injectorLayout(d_.config, d_.form);
}

void ElementTestPage::open() {
  d_.streamStop.stop();
  if (!readOnce(d_.shell, d_.transfers, d_.settings)) return;
  d_.live.FrameCounter = 0;
  d_.decoders.tkonvert();
  restoreOptions();
  showFrame(msg::kElementTestCaption);
  d_.form.Command38.setVisible(true);
  d_.loop.doEvents();
}

void ElementTestPage::notice() {
  d_.dialogs.messageBox({d_.lang.message(msg::kValveInjectorNotice) + "     ", " TAVREN ",
                         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         d_.form.Command1.font().charset});
}

int ElementTestPage::selectedOption() const {
  for (int i = tools::kSwitchOption; i <= tools::kLastOption; ++i)
    if (d_.form.Option9[i].checked()) return i;
  return -1;
}

void ElementTestPage::test() {
  form::Form1& f = d_.form;
  f.Command38.setEnabled(false);
  if (selectedOption() == tools::kSwitchOption) {
    const bool sent = d_.link.send(frames::kStartElementTest);
    d_.loop.doEvents();
    f.Command38.setEnabled(true);
    if (!sent) notSent();
    return;
  }
  if (d_.service.TestNoticeShown == 0) {
    notice();
    d_.service.TestNoticeShown = 1;
  }
  f.Timer5.setEnabled(true);
}

// The option is read at every tick: another choice during a test moves the
// remaining ticks to it.
void ElementTestPage::tick() {
  ServiceState& s = d_.service;
  ++s.TestTickCount;
  if (s.TestTickCount == tools::kTestEndTick) {
    endTest();
    return;
  }
  // A pulse that did not go out ends the test: the fitter would watch an
  // actuator that is not being driven.
  if (const auto command = tools::tickCommand(selectedOption());
      command && !d_.link.send(*command)) {
    endTest();
    notSent();
    return;
  }
  d_.loop.doEvents();
}

void ElementTestPage::endTest() {
  d_.service.TestTickCount = 0;
  d_.form.Command38.setEnabled(true);
  d_.form.Timer5.setEnabled(false);
}

void ElementTestPage::notSent() {
  d_.dialogs.messageBox({d_.lang.message(msg::kTestCommandNotSent), " TAVREN ",
                         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                         d_.form.Command1.font().charset});
}

void ElementTestPage::leave() {
  form::Form1& f = d_.form;
  ServiceState& s = d_.service;
  f.Frame5.setVisible(false);
  s.TestNoticeShown = 0;
  form::menuac(f, d_.loop);
  for (form::Control* c : diagnosticButtonsAfterLeaving(f)) c->setVisible(true);
  // A test still running would go on driving an actuator nobody watches.
  f.Timer5.setEnabled(false);
  s.TestTickCount = 0;
  f.Command38.setEnabled(true);
  f.TimerFlowTest.setEnabled(false);
  f.LabelFlowTest.setVisible(false);
  if (s.FlowTestActive == 1) {
    // Only a stop that went out ends the test; otherwise the way out of
    // the tool still sends it.
    if (d_.link.send(frames::ecuCommand(0x00))) s.FlowTestActive = 0;
    restoreOptions();
  }
}

void ElementTestPage::openFlowTest() {
  form::Form1& f = d_.form;
  d_.streamStop.stop();
  showFrame(msg::kFlowTestCaption);
  for (int b = 0; b <= 3; ++b) {
    f.Label18[b].setVisible(true);
    f.Command64[b].setVisible(true);
  }
  f.Command38.setVisible(false);
  for (int i = tools::kSwitchOption; i <= tools::kFirstInjectorOption + 3; ++i)
    f.Option9[i].setVisible(false);
  notice();
  d_.loop.doEvents();
  flowSent_ = d_.link.send(frames::ecuCommand(0x14));
  // Marked even when the send failed: a part of it may have reached the ECU,
  // and the stop on the way out costs nothing.
  d_.service.FlowTestActive = 1;
  flowSeconds_ = 0;
  showFlowStatus();
  f.LabelFlowTest.setVisible(true);
  f.TimerFlowTest.setEnabled(flowSent_);
  d_.loop.doEvents();
}

void ElementTestPage::showFlowStatus() {
  const LanguageState& l = d_.lang;
  form::Font font = d_.form.LabelFlowTest.font();
  font.charset = d_.form.Command1.font().charset;
  d_.form.LabelFlowTest.setFont(font);
  d_.form.LabelFlowTest.setText(
      flowSent_ ? l.message(msg::kFlowTestRunning) + "\n\n" + l.message(msg::kGasFlowingFor) + " " +
                      numeric::plainStr(flowSeconds_) + " " + l.message(msg::kSecondsUnit)
                : l.message(msg::kFlowTestNotSent));
}

}  // namespace pages
