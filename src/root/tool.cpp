#include "root/tool.h"

#include "common/task_codes.h"
#include "pages/injector_layout.h"
#include "pages/write_result.h"

Tool::Tool(PlatformServices s)
    : services(s),
      forms(s.loop),
      prompt(forms),
      language({s.loop, s.dialogs, services.files, forms, lang}),
      link({s.loop, s.port, forms, prompt, linkState, frame}),
      watchdog({s.loop, forms.form1, linkState, lang, link}),
      discovery({s.loop, s.port, s.dialogs, forms.form1, shared, app, linkState, lang, link}),
      transfers({s.loop, s.port, forms, shared, app, linkState, configState, lang, link, prompt,
                 s.files, s.clock}),
      liveCycle({s.loop, link, watchdog, forms.form1, shared, linkState, live, recording}),
      shell(
          {s.loop, s.port, s.dialogs, forms, prompt, shared, app, linkState, lang, link, watchdog}),
      streamStop({s.loop, shared, linkState, link, watchdog}),
      decoders({forms.form1, s.loop, configState, shared, lang}),
      liveDisplay({s.loop, forms, prompt, live, frame, configState, lambda, lang}),
      liveGraphs(forms.form1, live, lang, s.files.systemFilesDir),
      dataPage({s.loop, s.dialogs, s.files, forms, shared, linkState, live, settings, shell,
                transfers, decoders, link, liveGraphs, recording, lang, streamStop}),
      languagePage(forms.form1, s.loop, language, lang),
      controllerPage(forms.form1, s.loop, controllerValues),
      injectionTimesPage({s.loop, forms.form1, shared, linkState, live, settings, shell, transfers,
                          decoders, link, streamStop, s.dialogs, lang}),
      settingsEntry(
          {s.loop, forms, prompt, shared, settings, shell, transfers, decoders, lang, app}),
      settingsPages({s.loop, forms, shared, settings, configState, link, decoders, settingsEntry}),
      vehiclePage({s.loop, forms.form1, shared, settings, configState, calibrationValues, lang,
                   decoders, settingsEntry}),
      detectionFrame({s.loop, s.port, forms.form1, settings, configState, calibrationValues,
                      linkState, lang, link, watchdog}),
      lambdaPage({s.loop, forms.form1, shared, app, settings, configState, calibrationValues,
                  lambda, live, lang, link, shell, transfers, decoders, settingsEntry}),
      wizard({s.loop, s.dialogs, forms.form1, shared, settings, calibrationValues, lang, shell,
              transfers, settingsEntry, vehiclePage, lambdaPage, settingsPages}),
      valueFrames(forms.form1, link),
      autoCalibration({s.loop, link, liveCycle, valueFrames, shared, live, calibrationState,
                       calibrationValues, controllerValues}),
      calibrationCycle({s.loop, link, watchdog, liveCycle, valueFrames, autoCalibration, frame,
                        shared, linkState, live, calibrationState, calibrationValues,
                        controllerValues}),
      manualSends(s.loop, link, live),
      calibrationScreen({s.loop, s.dialogs, forms.form1, shared, linkState, configState, lang,
                         calibrationState, shell, transfers, decoders, link, calibrationCycle,
                         autoCalibration, manualSends}),
      manualPage({s.loop, forms.form1, shared, linkState, configState, lang, calibrationState,
                  calibrationValues, controllerValues, link, calibrationCycle, manualSends,
                  calibrationScreen}),
      roadPage({s.loop, s.dialogs, forms.form1, shared, linkState, configState, lang,
                calibrationState, calibrationValues, link, calibrationCycle, calibrationScreen,
                s.files.systemFilesDir}),
      // Service tools.
      programUpdate({s.loop, s.port, s.dialogs, s.files, forms, prompt, shared, app, linkState,
                     configState, settings, lang, link, watchdog, transfers}),
      elementTestPage({s.loop, s.dialogs, forms.form1, live, service, settings, configState, lang,
                       shell, transfers, decoders, link, streamStop}),
      faultPage({s.loop, forms.form1, form5, shared, linkState, live, service, settings,
                 configState, lang, shell, transfers, decoders, link}) {
  bindEvents();
}

void Tool::bindEvents() {
  link.goodFrame = [this] {
    watchdog.frameArrived();
    shell.frameArrived();
    liveDisplay.undim();
    dataPage.linkBack();
  };
  // The status box tells the link's state after every exchange, not only
  // while a stream runs.
  link.streamRequested = [this] {
    if (!shell.checkingPetrol()) watchdog.streamRequested();
  };
  transfers.answered = [this] { watchdog.exchangeAnswered(); };
  transfers.unanswered = [this] { watchdog.exchangeFailed(); };
  watchdog.linkLost = [this] {
    liveDisplay.dim();
    dataPage.linkLost();
    injectionTimesPage.linkLost();
  };
  link.liveCycle = [this] { liveCycle.calcul(); };
  link.noProgram = [this] { shell.noProgramNotice(); };
  link.readBackComplete = [this] { programUpdate.readBackComplete(); };

  transfers.tableRead = [this] {
    pages::showTable(shared.DataTable, calibrationValues, forms.form1);
  };
  transfers.blocksRead = [this] { pages::injectorLayout(configState, forms.form1); };
  transfers.written = [this] { pages::showWritten(forms.form1, lang); };

  shell.closeFiles = [this] { recording.close(); };
  liveCycle.showFrame = [this] { liveDisplay.show(); };
  liveCycle.petrolCheckWaiting = [this] { shell.petrolCheckWaiting(); };
  liveCycle.petrolCheckDone = [this] { shell.petrolCheckDone(); };
  liveCycle.fuelSwitchSent = [this] { dataPage.fuelSwitchSent(); };
  liveCycle.recordingFailed = [this] { dataPage.recordingFailed(); };
  liveCycle.injTimesLeaveAllowed = [this](bool allowed) {
    injectionTimesPage.leaveAllowed(allowed);
  };
  liveCycle.drawGraphs = [this] { liveGraphs.draw(); };

  // Settings pages, detection and lambda.
  // After a read or a verified write the ECU scales RPM as the block says.
  transfers.blocksRead = [this, layout = transfers.blocksRead] {
    layout();
    lambdaPage.ecuBlocksKnown();
  };
  transfers.written = [this, shown = transfers.written] {
    shown();
    lambdaPage.ecuBlocksKnown();
  };
  // The wizard's finish: the file page for a changed setting, the automatic
  // calibration after its SAVE or when nothing changed.
  wizard.filePageOpened = [this] { filesPage.openForSaving(restore::Reason::Wizard); };
  wizard.automaticCalibration = [this] { calibrationScreen.openAutomatic(); };
  filesPage.savedAndWritten = [this] { wizard.saved(); };

  // Calibration screens.
  link.calibrationCycle = [this] { calibrationCycle.calcul(); };
  // No reading on the calibration screen may look current while the link is lost.
  watchdog.linkLost = [this, lost = std::move(watchdog.linkLost)] {
    lost();
    calibrationScreen.dimReadings();
  };
  link.goodFrame = [this, arrived = std::move(link.goodFrame)] {
    arrived();
    calibrationScreen.undimReadings();
  };
  watchdog.calibrationLinkLost = [this] { calibrationCycle.linkLost(); };
  autoCalibration.setView(calibrationScreen);
  calibrationCycle.setView(calibrationScreen);
  calibrationCycle.runningTasks = [this] {
    return shared.TaskCode == task::kRoadRunning ? roadPage.frame() : manualPage.frame();
  };
  calibrationCycle.manualSendTasks = [this] { return manualSends.serve(); };
  manualSends.allSent = [this] { manualPage.allSent(); };
  forms.form1.Command29.onClick = [this, leave = forms.form1.Command29.onClick] {
    manualPage.leaving();
    leave();
  };

  // Service tools.
  liveCycle.clearFaultList = [this] { faultPage.clearFaultList(); };
  // The fault window follows each frame after the display has decoded it.
  liveCycle.showFrame = [this, show = liveCycle.showFrame] {
    show();
    faultPage.frameShown();
    dataPage.frameShown();
  };
  shell.beforeExit = [this] { tools::endTestModes(link, service, live); };
  programUpdate.petrolCheck = [this] { return shell.benzkontrol(); };
  programUpdate.foundWithProgram = [this] { shell.programMenu(); };
  forms.form1.Command20.onClick = [this] { programUpdate.run(); };
  programUpdate.finished = [this](tools::ProgramUpdate::Outcome o) {
    using O = tools::ProgramUpdate::Outcome;
    if (o == O::NoAnswer || o == O::LinkFailed) watchdog.exchangeFailed();
  };

  // Calibration files.
  calibrationScreen.calibrationLeft = [this](restore::Reason from) {
    filesPage.openForSaving(from);
  };
  roadPage.roadLeft = [this] { filesPage.openForSaving(restore::Reason::Road); };
  roadPage.fitTaken = [this](const calibration::RoadFit& fit) { jobReport.fitTaken(fit); };
  settingsEntry.filePageOpened = [this] { filesPage.openForSaving(restore::Reason::Save); };
  settingsEntry.changesPending = [this] { return unwritten.pending(); };

  // Every change of the main window may follow a change of the working copy.
  forms.form1.addObserver([this](form::Control& c, form::Property) {
    if (&c != &forms.form1.LabelNotWritten) unwritten.refresh();
  });

  // Recording viewer.

  // Restore points and differences.
  // Another ECU may be plugged in while the link is down.
  watchdog.linkLost = [this, lost = std::move(watchdog.linkLost)] {
    transfers.forgetEcu();
    if (lost) lost();
  };
  // The menu button takes its caption when the tools menu opens.
  forms.form1.Command3.onClick = [this, open = std::move(forms.form1.Command3.onClick)] {
    restorePage.showCaptions();
    jobReport.showCaptions();
    if (open) open();
  };
}

void Tool::load() {
  shell.load([this] {
    language.loadAtStartup();
    // Recording viewer.
    viewerPage.showCaptions();
    jobReport.showCaptions();
  });
}

Tool::Unstoppable Tool::unstoppable() const {
  if (transfers.writingBlocks()) return Unstoppable::BlockWrite;
  if (programUpdate.replacingProgram()) return Unstoppable::ProgramUpdate;
  return Unstoppable::None;
}
