/*
 * Connects the main window's menu buttons, the prompt window's buttons and the about window to the
 * shell, and runs the petrol check that pages need before they read the ECU. benzkontrol blocks a
 * second check, then calls runPetrolCheck. That starts the live stream and spins the event loop
 * until TickFlag turns nonzero. Three things set TickFlag: Timer18 (started by petrolCheckDone),
 * the silence timer, or abandonPetrolCheck. Each good frame restarts the silence timer through
 * frameArrived. noProgramMenu and programMenu switch the menu between its limited and full forms.
 */
#include "app/shell.h"

#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/frames.h"

namespace app {

// silence_ is a one-shot of kSilenceMs on the shared loop; its handler is set at the end of this
// constructor.
Shell::Shell(ShellDeps deps) : d_(deps), silence_(deps.loop, "PetrolCheckSilence", kSilenceMs) {
  form::Form1& f = d_.forms.form1;
  form::Form2& p = d_.forms.form2;
  // Group numbers do not follow button names: Command12 opens group 2 and Command2 opens group 3.
  f.Command1.onClick = [this] { menuGroupClick(1); };
  f.Command12.onClick = [this] { menuGroupClick(2); };
  f.Command2.onClick = [this] { menuGroupClick(3); };
  // The event is raised before the group is shown, so its buttons already carry their captions
  // when they appear.
  f.Command3.onClick = [this] {
    toolsMenuOpening.raise();
    menuGroupClick(4);
  };
  // Group 5 opens directly and skips menuGroupClick's port search and no-program check.
  f.Command4.onClick = [this] {
    colourMenu(d_.forms.form1.Command4);
    d_.state.MenuGroup = 5;
    form::altkapat(d_.forms.form1);
    showPageButtons(5);
  };
  f.Command5.onClick = [this] { exitClick(); };
  // The main window stays disabled while the about window is open, until form3's Command1 closes
  // it.
  f.Picture6.onClick = [this] {
    d_.forms.form3.setVisible(true);
    d_.forms.form1.setEnabled(false);
  };
  d_.forms.form3.Command1.onClick = [this] {
    d_.forms.form3.setVisible(false);
    d_.forms.form1.setEnabled(true);
    d_.loop.doEvents();
  };

  // Commits the task prepared in NextTaskCode and shows the main progress bar from 0; doEvents
  // lets it paint before the task runs.
  p.Command1.onClick = [this] {
    d_.shared.TaskCode = d_.shared.NextTaskCode;
    d_.prompt.hide();
    d_.forms.form1.ProgressBar1.setValue(0);
    d_.forms.form1.ProgressBar1.setVisible(true);
    d_.loop.doEvents();
  };
  auto leave = [this] {
    d_.shared.TaskCode = task::kNone;
    d_.prompt.hide();
  };
  p.Command2.onClick = leave;
  // While a check runs, Command3 is the GERİ button that petrolCheckWaiting shows; otherwise it
  // behaves like Command2.
  p.Command3.onClick = [this, leave] {
    if (petrolCheckRunning_)
      abandonPetrolCheck();
    else
      leave();
  };
  p.Command4.onClick = [this] {
    form::Form2& w = d_.forms.form2;
    w.ProgressBar1.setMax(40);
    w.Command4.setVisible(false);
    w.Label2[0].setText(" ");
    w.Label2[1].setText(" ");
    d_.prompt.hide();
    d_.loop.doEvents();
  };

  // Either timer ends runPetrolCheck's wait by setting TickFlag.
  f.Timer18.setOneShotHandler([this] { d_.state.TickFlag = 1; });
  silence_.setOneShotHandler([this] {
    // silent_ is set before TickFlag, so when the wait ends runPetrolCheck takes the silent path.
    silent_ = true;
    d_.state.TickFlag = 1;
  });
}

void Shell::load(const std::function<void()>& loadLanguage) {
  // The notice flag is cleared before the language loads; CommMode is left in start-up mode last.
  d_.linkState.NoProgramNoticeShown = 0;
  if (loadLanguage) loadLanguage();
  d_.state.PortFound = 0;
  d_.state.MenuGroup = 0;
  d_.state.TickFlag = 0;
  d_.linkState.TableReadState = 0;
  d_.shared.TaskCode = task::kNone;
  d_.linkState.ReceivePaused = 0;
  d_.linkState.CommMode = frames::kModeStartup;
}

void Shell::colourMenu(form::CommandButton& selected) {
  form::Form1& f = d_.forms.form1;
  for (form::CommandButton* b : {&f.Command1, &f.Command12, &f.Command2, &f.Command3, &f.Command4})
    b->setBackColor(b == &selected ? form::kMenuSelectedColor : form::kMenuButtonColor);
}

// The clicked button is coloured even when the click does nothing else, for example while a port
// search is running. With no ECU program, the limited menu replaces the group.
void Shell::menuGroupClick(int group) {
  form::Form1& f = d_.forms.form1;
  form::CommandButton* buttons[] = {&f.Command1, &f.Command12, &f.Command2, &f.Command3};
  colourMenu(*buttons[group - 1]);
  if (d_.discovery.searching()) return;
  if (d_.state.PortFound == 0) d_.discovery.searchUntilFound();
  if (d_.linkState.EcuWithoutProgram == 1) {
    noProgramMenu();
    return;
  }
  d_.state.MenuGroup = static_cast<std::uint8_t>(group);
  form::altkapat(f);
  showPageButtons(group);
  if (group == 3) d_.loop.doEvents();
}

// group is 1-based; groups[group - 1] holds that group's page buttons.
void Shell::showPageButtons(int group) {
  const auto groups = form::pageButtonGroups(d_.forms.form1);
  for (form::CommandButton* b : groups[group - 1]) b->setVisible(true);
}

// Only a silent ECU offers a retry. GaveUp, or Silent followed by Cancel, returns false.
bool Shell::benzkontrol() {
  // One opening talks on the line at a time: a page clicked while another
  // page's check runs is not opened.
  if (petrolCheckRunning_) return false;
  petrolCheckRunning_ = true;
  Check check = runPetrolCheck();
  while (check == Check::Silent && askTryAgain()) check = runPetrolCheck();
  petrolCheckRunning_ = false;
  return check == Check::Done;
}

Shell::Check Shell::runPetrolCheck() {
  form::Form2& p = d_.forms.form2;
  // TickFlag is cleared before the request, so a flag left over from earlier cannot end this wait
  // at once.
  d_.state.TickFlag = 0;
  d_.linkState.CommMode = frames::kModeLive;
  for (form::Control* c : std::initializer_list<form::Control*>{&p.Command1, &p.Command2,
                                                                &p.Command3, &p.ProgressBar1})
    c->setVisible(false);
  d_.shared.TaskCode = task::kPetrolCheck;
  petrolCheckAbandoned_ = false;
  silent_ = false;
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  // The silence bound is armed only after the start request has gone out.
  silence_.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.state.TickFlag == 0; });
  silence_.setEnabled(false);
  if (silent_) {
    stopStream();
    d_.prompt.hide();
    // The watchdog is told the exchange failed once the stream has stopped.
    d_.watchdog.exchangeFailed();
    return Check::Silent;
  }
  // abandonPetrolCheck sets petrolCheckAbandoned_ before it raises TickFlag, so an abandoned check
  // returns GaveUp here.
  return petrolCheckAbandoned_ ? Check::GaveUp : Check::Done;
}

void Shell::frameArrived() {
  // Frames that arrive outside a check's wait leave the timer alone.
  if (silence_.enabled()) silence_.restart();
}

// Nothing answered: the fitter is told what to check and chooses to try
// again (OK) or to go back to the menu.
bool Shell::askTryAgain() {
  return d_.dialogs.messageBox({d_.lang.message(msg::kEcuSilent), " TAVREN ",
                                platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
                                d_.forms.form1.Command1.font().charset}) ==
         platform::MessageResult::Ok;
}

void Shell::stopStream() {
  // The task is cleared before the stop frame goes out, and the mode and watchdog are stopped
  // after it.
  d_.shared.TaskCode = task::kNone;
  // A stop that did not go out needs no word of its own: the port took no
  // byte, and an ECU that hears no keep-alive ends its stream by itself.
  (void)d_.link.send(frames::kStopLive);
  d_.linkState.CommMode = frames::kModeStopped;
  d_.watchdog.stop();
}

// The engine may never run on petrol (a fault, or the fitter cannot start
// it): GERİ stops the stream and hands the menu back.
void Shell::abandonPetrolCheck() {
  stopStream();
  d_.forms.form2.Command3.setVisible(false);
  d_.prompt.hide();
  petrolCheckAbandoned_ = true;
  // Ends runPetrolCheck's wait, just as Timer18 does on success.
  d_.state.TickFlag = 1;
}

void Shell::petrolCheckWaiting() {
  d_.forms.form2.Label1.setText(d_.lang.message(msg::kPetrolCheckPrompt));
  d_.forms.form2.Command3.setVisible(true);
  d_.prompt.show();
}

void Shell::petrolCheckDone() {
  // The silence bound is switched off before Timer18 runs, so a silence that comes late cannot
  // turn a finished check into Silent.
  silence_.setEnabled(false);
  d_.forms.form1.Timer18.setEnabled(true);
  d_.forms.form2.Command3.setVisible(false);
  d_.prompt.hide();
}

void Shell::noProgramNotice() {
  form::Form1& f = d_.forms.form1;
  d_.loop.doEvents();
  d_.dialogs.messageBox({d_.lang.message(msg::kNoProgram), " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::None, f.Command1.font().charset});
  // Asks the live cycle to stop the stream before the menu is limited.
  d_.shared.TaskCode = task::kStopStream;
  noProgramMenu();
}

void Shell::noProgramMenu() {
  form::Form1& f = d_.forms.form1;
  // The four disabled group buttons are greyed; Command4's group stays selected, and only
  // Command18 and Command20 are shown.
  f.Command1.setBackColor(form::Color::buttonFace());
  f.Command2.setBackColor(form::Color::buttonFace());
  f.Command3.setBackColor(form::Color::buttonFace());
  f.Command12.setBackColor(form::Color::rgb(0x33, 0x33, 0x99));
  f.Command4.setBackColor(form::kMenuSelectedColor);
  d_.state.MenuGroup = 5;
  form::altkapat(f);
  for (form::Control* c :
       std::initializer_list<form::Control*>{&f.Command1, &f.Command2, &f.Command3, &f.Command12})
    c->setEnabled(false);
  f.Command18.setVisible(true);
  f.Command20.setVisible(true);
  d_.loop.doEvents();
}

void Shell::programMenu() {
  form::Form1& f = d_.forms.form1;
  // Command4 is left as it is; only the four buttons that noProgramMenu disabled are restored.
  for (form::CommandButton* b : {&f.Command1, &f.Command2, &f.Command3, &f.Command12}) {
    b->setEnabled(true);
    b->setBackColor(form::kMenuButtonColor);
  }
}

void Shell::exitClick() {
  if (d_.port.isOpen()) {
    // beforeExit runs only while the port is open, before the stop frame; closeFiles runs on every
    // exit.
    if (beforeExit) beforeExit();
    // The tool closes either way; without keep-alives the ECU ends its stream.
    (void)d_.link.send(frames::kStopLive);
    d_.watchdog.stop();
  }
  if (closeFiles) closeFiles();
  // Every way out comes here (the button, the window's close box, a signal):
  // the port is closed properly, its lock released.
  d_.port.close();
  d_.loop.endProgram();
}

}  // namespace app
