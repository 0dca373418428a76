/*
 * Builds every window, state object, subsystem and page of the tool, then wires their callbacks
 * and events together. Each member gets a struct of references to what it uses. bindEvents
 * connects the link, watchdog, transfer, cycle and page events to the members that answer them,
 * and keeps each connection in connections_. load starts the shell with a callback that loads the
 * language and sets captions, while unstoppable names work that must not be cut short, which
 * SignalExit waits on.
 */
#include "root/tool.h"

#include "common/task_codes.h"
#include "pages/injector_layout.h"
#include "pages/write_result.h"

// Members are built in their declaration order in tool.h, whatever order is written here. Each
// struct carries references, so moving a declaration changes which members are already built when
// a constructor runs.
Tool::Tool(PlatformServices s)
    : services(s),
      forms(s.loop),
      prompt(forms),
      language({.loop = s.loop,
                .dialogs = s.dialogs,
                .files = services.files,
                .forms = forms,
                .state = lang}),
      link({.loop = s.loop,
            .port = s.port,
            .forms = forms,
            .progress = promptProgress,
            .state = linkState,
            .frame = frame}),
      watchdog({.loop = s.loop,
                .form = forms.form1,
                .status = linkStatus,
                .state = linkState,
                .lang = lang,
                .link = link}),
      discovery({.loop = s.loop,
                 .port = s.port,
                 .dialogs = s.dialogs,
                 .form = forms.form1,
                 .status = linkStatus,
                 .shared = shared,
                 .app = app,
                 .state = linkState,
                 .lang = lang,
                 .link = link}),
      transfers({.loop = s.loop,
                 .port = s.port,
                 .forms = forms,
                 .shared = shared,
                 .app = app,
                 .state = linkState,
                 .config = configState,
                 .lang = lang,
                 .link = link,
                 .progress = promptProgress,
                 .files = s.files,
                 .clock = s.clock}),
      liveCycle({.loop = s.loop,
                 .link = link,
                 .watchdog = watchdog,
                 .form = forms.form1,
                 .shared = shared,
                 .linkState = linkState,
                 .state = live,
                 .recording = recording,
                 .frame = frame,
                 .config = configState,
                 .lambda = lambda,
                 .lang = lang}),
      shell({.loop = s.loop,
             .port = s.port,
             .dialogs = s.dialogs,
             .forms = forms,
             .prompt = prompt,
             .shared = shared,
             .state = app,
             .linkState = linkState,
             .lang = lang,
             .link = link,
             .watchdog = watchdog,
             .discovery = discovery}),
      streamStop({.loop = s.loop,
                  .shared = shared,
                  .linkState = linkState,
                  .link = link,
                  .watchdog = watchdog}),
      portStatusBox(forms.form1.Text1[0], linkStatus),
      decoders({.form = forms.form1,
                .loop = s.loop,
                .config = configState,
                .shared = shared,
                .lang = lang}),
      liveDisplay({.loop = s.loop,
                   .boxes = pages::LiveBoxes::of(forms.form1),
                   .promptWindow = forms.form2,
                   .prompt = prompt,
                   .state = live,
                   .config = configState,
                   .lambda = lambda,
                   .lang = lang}),
      liveGraphs({.controls = pages::GraphControls::of(forms.form1),
                  .state = live,
                  .lang = lang,
                  .systemFilesDir = s.files.systemFilesDir}),
      dataPage({.loop = s.loop,
                .dialogs = s.dialogs,
                .files = s.files,
                .form = forms.form1,
                .shared = shared,
                .linkState = linkState,
                .state = live,
                .settings = settings,
                .shell = shell,
                .transfers = transfers,
                .decoders = decoders,
                .link = link,
                .graphs = liveGraphs,
                .recording = recording,
                .lang = lang,
                .streamStop = streamStop}),
      languagePage(forms.form1, s.loop, language, lang),
      controllerPage(forms.form1, s.loop, controllerValues),
      injectionTimesPage({.loop = s.loop,
                          .form = forms.form1,
                          .shared = shared,
                          .linkState = linkState,
                          .live = live,
                          .settings = settings,
                          .shell = shell,
                          .transfers = transfers,
                          .decoders = decoders,
                          .link = link,
                          .streamStop = streamStop,
                          .dialogs = s.dialogs,
                          .lang = lang}),
      settingsEntry({.loop = s.loop,
                     .forms = forms,
                     .prompt = prompt,
                     .shared = shared,
                     .settings = settings,
                     .shell = shell,
                     .transfers = transfers,
                     .decoders = decoders,
                     .lang = lang,
                     .app = app}),
      settingsPages({.loop = s.loop,
                     .forms = forms,
                     .shared = shared,
                     .settings = settings,
                     .config = configState,
                     .link = link,
                     .decoders = decoders,
                     .entry = settingsEntry}),
      vehiclePage({.loop = s.loop,
                   .form = forms.form1,
                   .shared = shared,
                   .settings = settings,
                   .config = configState,
                   .values = calibrationValues,
                   .lang = lang,
                   .decoders = decoders,
                   .entry = settingsEntry}),
      detectionFrame({.loop = s.loop,
                      .port = s.port,
                      .form = forms.form1,
                      .settings = settings,
                      .config = configState,
                      .values = calibrationValues,
                      .linkState = linkState,
                      .lang = lang,
                      .link = link,
                      .watchdog = watchdog}),
      lambdaPage({.loop = s.loop,
                  .form = forms.form1,
                  .shared = shared,
                  .app = app,
                  .settings = settings,
                  .config = configState,
                  .values = calibrationValues,
                  .lambda = lambda,
                  .live = live,
                  .lang = lang,
                  .link = link,
                  .shell = shell,
                  .transfers = transfers,
                  .decoders = decoders,
                  .entry = settingsEntry}),
      wizard({.loop = s.loop,
              .dialogs = s.dialogs,
              .form = forms.form1,
              .shared = shared,
              .settings = settings,
              .values = calibrationValues,
              .lang = lang,
              .shell = shell,
              .transfers = transfers,
              .entry = settingsEntry,
              .vehicle = vehiclePage,
              .lambda = lambdaPage,
              .pages = settingsPages}),
      valueFrames(forms.form1, link),
      autoCalibration({.loop = s.loop,
                       .link = link,
                       .liveCycle = liveCycle,
                       .valueFrames = valueFrames,
                       .shared = shared,
                       .live = live,
                       .state = calibrationState,
                       .values = calibrationValues,
                       .controller = controllerValues}),
      calibrationCycle({.loop = s.loop,
                        .link = link,
                        .watchdog = watchdog,
                        .liveCycle = liveCycle,
                        .valueFrames = valueFrames,
                        .automatic = autoCalibration,
                        .frame = frame,
                        .shared = shared,
                        .linkState = linkState,
                        .live = live,
                        .state = calibrationState,
                        .values = calibrationValues,
                        .controller = controllerValues}),
      manualSends(s.loop, link, live),
      calibrationScreen({.loop = s.loop,
                         .dialogs = s.dialogs,
                         .form = forms.form1,
                         .shared = shared,
                         .linkState = linkState,
                         .config = configState,
                         .lang = lang,
                         .state = calibrationState,
                         .shell = shell,
                         .transfers = transfers,
                         .decoders = decoders,
                         .link = link,
                         .cycle = calibrationCycle,
                         .automatic = autoCalibration,
                         .sends = manualSends}),
      manualPage({.loop = s.loop,
                  .form = forms.form1,
                  .shared = shared,
                  .linkState = linkState,
                  .config = configState,
                  .lang = lang,
                  .state = calibrationState,
                  .values = calibrationValues,
                  .controller = controllerValues,
                  .link = link,
                  .cycle = calibrationCycle,
                  .sends = manualSends,
                  .screen = calibrationScreen}),
      roadPage({.loop = s.loop,
                .dialogs = s.dialogs,
                .form = forms.form1,
                .shared = shared,
                .linkState = linkState,
                .config = configState,
                .lang = lang,
                .state = calibrationState,
                .values = calibrationValues,
                .link = link,
                .cycle = calibrationCycle,
                .screen = calibrationScreen,
                .systemFilesDir = s.files.systemFilesDir}),
      // Service tools.
      programUpdate({.loop = s.loop,
                     .port = s.port,
                     .dialogs = s.dialogs,
                     .files = s.files,
                     .forms = forms,
                     .progress = promptProgress,
                     .shared = shared,
                     .app = app,
                     .linkState = linkState,
                     .config = configState,
                     .settings = settings,
                     .lang = lang,
                     .link = link,
                     .watchdog = watchdog,
                     .discovery = discovery,
                     .transfers = transfers}),
      elementTestPage({.loop = s.loop,
                       .dialogs = s.dialogs,
                       .form = forms.form1,
                       .live = live,
                       .service = service,
                       .settings = settings,
                       .config = configState,
                       .lang = lang,
                       .shell = shell,
                       .transfers = transfers,
                       .decoders = decoders,
                       .link = link,
                       .streamStop = streamStop}),
      faultPage({.loop = s.loop,
                 .form = forms.form1,
                 .window = form5,
                 .shared = shared,
                 .linkState = linkState,
                 .live = live,
                 .service = service,
                 .settings = settings,
                 .config = configState,
                 .lang = lang,
                 .shell = shell,
                 .transfers = transfers,
                 .decoders = decoders,
                 .link = link}) {
  // Runs in the constructor body, after every member, including those with default member
  // initializers such as filesPage and jobReport, so the listeners can name all of them.
  bindEvents();
}

void Tool::bindEvents() {
  // Each event's listeners, in the order they run, are connected here once.
  auto on = [this]<typename... Args>(Event<Args...>& event, auto listener) {
    connections_.push_back(event.connect(std::move(listener)));
  };

  // On a good frame the watchdog hears first, then the shell, then the pages that dim on a lost
  // link are undimmed.
  on(link.goodFrame, [this] { watchdog.frameArrived(); });
  on(link.goodFrame, [this] { shell.frameArrived(); });
  on(link.goodFrame, [this] { liveDisplay.undim(); });
  on(link.goodFrame, [this] { dataPage.linkBack(); });
  on(link.goodFrame, [this] { calibrationScreen.undimReadings(); });
  // The status box tells the link's state after every exchange, not only
  // while a stream runs.
  link.streamRequested = [this] {
    // While the shell is checking petrol, a stream request is not passed to the watchdog.
    if (!shell.checkingPetrol()) watchdog.streamRequested();
  };
  // Every transfer ends in exactly one of these two calls, so the watchdog counts each exchange's
  // outcome.
  transfers.answered = [this] { watchdog.exchangeAnswered(); };
  transfers.unanswered = [this] { watchdog.exchangeFailed(); };
  // Another ECU may be plugged in while the link is down; no value shown
  // may look current meanwhile.
  on(watchdog.linkLost, [this] { transfers.forgetEcu(); });
  on(watchdog.linkLost, [this] { liveDisplay.dim(); });
  on(watchdog.linkLost, [this] { dataPage.linkLost(); });
  on(watchdog.linkLost, [this] { injectionTimesPage.linkLost(); });
  on(watchdog.linkLost, [this] { calibrationScreen.dimReadings(); });
  // The link starts the live or the calibration cycle per frame; the calibration one is bound
  // further down.
  link.liveCycle = [this] { liveCycle.calcul(); };
  link.noProgram = [this] { shell.noProgramNotice(); };
  link.readBackComplete = [this] { programUpdate.readBackComplete(); };

  // The table is shown from shared.DataTable with the calibration values on the main window.
  transfers.tableRead = [this] {
    pages::showTable(shared.DataTable, calibrationValues, forms.form1);
  };
  // After a blocks read the injector layout runs first; lambdaPage.ecuBlocksKnown, connected
  // later, runs after it.
  on(transfers.blocksRead, [this] { pages::injectorLayout(configState, forms.form1); });
  // After a write the written notice is shown before lambdaPage.ecuBlocksKnown runs.
  on(transfers.written, [this] { pages::showWritten(forms.form1, lang); });

  // A recording that does not end complete is said so, even on the way out.
  shell.closeFiles = [this] {
    // A failed close is reported through the same dataPage.recordingFailed that the live cycle
    // uses.
    if (!recording.close()) dataPage.recordingFailed();
  };
  liveCycle.petrolCheckWaiting = [this] { shell.petrolCheckWaiting(); };
  liveCycle.petrolCheckDone = [this] { shell.petrolCheckDone(); };
  liveCycle.fuelSwitchSent = [this] { dataPage.fuelSwitchSent(); };
  liveCycle.recordingFailed = [this] { dataPage.recordingFailed(); };
  // The flag is passed on unchanged, so the injection times page allows or blocks leaving as the
  // live cycle decides.
  liveCycle.injTimesLeaveAllowed = [this](bool allowed) {
    injectionTimesPage.leaveAllowed(allowed);
  };
  // The bank buttons take a frame's fuel before the boxes let events run.
  liveCycle.addView(injectionTimesPage);
  liveCycle.addView(liveDisplay);
  liveCycle.addView(liveGraphs);

  // Settings pages, detection and lambda.
  // After a read or a verified write the ECU scales RPM as the block says.
  on(transfers.blocksRead, [this] { lambdaPage.ecuBlocksKnown(); });
  on(transfers.written, [this] { lambdaPage.ecuBlocksKnown(); });
  // The wizard's finish: the file page for a changed setting, the automatic
  // calibration after its SAVE or when nothing changed.
  wizard.filePageOpened = [this] { filesPage.openForSaving(restore::Reason::Wizard); };
  wizard.automaticCalibration = [this] { calibrationScreen.openAutomatic(); };
  filesPage.savedAndWritten = [this] { wizard.saved(); };

  // Calibration screens.
  link.calibrationCycle = [this] { calibrationCycle.calcul(); };
  watchdog.calibrationLinkLost = [this] { calibrationCycle.linkLost(); };
  // Both the automatic calibration and the calibration cycle report to the same screen.
  autoCalibration.setView(calibrationScreen);
  calibrationCycle.setView(calibrationScreen);
  // Only the road-running task code sends the cycle to the road page; any other code goes to the
  // manual page.
  calibrationCycle.runningTasks = [this] {
    return shared.TaskCode == task::kRoadRunning ? roadPage.frame() : manualPage.frame();
  };
  // The manual sends serve from within the calibration cycle, and once all are sent the manual
  // page is told.
  calibrationCycle.manualSendTasks = [this] { return manualSends.serve(); };
  manualSends.allSent = [this] { manualPage.allSent(); };
  // Leaving the calibration screen lets the manual page run its own leaving steps.
  on(calibrationScreen.exitClicked, [this] { manualPage.leaving(); });

  // Service tools.
  liveCycle.clearFaultList = [this] { faultPage.clearFaultList(); };
  // The fault window and the recording mark follow each frame after the boxes.
  liveCycle.addView(faultPage);
  liveCycle.addView(dataPage);
  // Test modes are ended with the link, service and live state before the shell exits.
  shell.beforeExit = [this] { tools::endTestModes(link, service, live); };
  // The program update borrows the shell's petrol check and program menu instead of keeping its
  // own.
  programUpdate.petrolCheck = [this] { return shell.benzkontrol(); };
  programUpdate.foundWithProgram = [this] { shell.programMenu(); };
  forms.form1.Command20.onClick = [this] { programUpdate.run(); };
  on(programUpdate.finished, [this](tools::ProgramUpdate::Outcome o) {
    using O = tools::ProgramUpdate::Outcome;
    // Only an update that got no answer or lost the link counts as a failed exchange for the
    // watchdog; other outcomes leave it as it is.
    if (o == O::NoAnswer || o == O::LinkFailed) watchdog.exchangeFailed();
  });

  // Calibration files.
  calibrationScreen.calibrationLeft = [this](restore::Reason from) {
    filesPage.openForSaving(from);
  };
  roadPage.roadLeft = [this] { filesPage.openForSaving(restore::Reason::Road); };
  // The road page's fit goes straight into the job report.
  roadPage.fitTaken = [this](const calibration::RoadFit& fit) { jobReport.fitTaken(fit); };
  settingsEntry.filePageOpened = [this] { filesPage.openForSaving(restore::Reason::Save); };
  // Settings entry learns of unwritten changes by asking, each time, for the count unwritten
  // keeps.
  settingsEntry.changesPending = [this] { return unwritten.pending(); };

  // Every change of the main window may follow a change of the working copy.
  forms.form1.addObserver([this](form::Control& c, form::Property) {
    // A change to LabelNotWritten itself does not trigger a refresh, so if refresh sets that label
    // it does not re-enter.
    if (&c != &forms.form1.LabelNotWritten) unwritten.refresh();
  });

  // Restore points, differences and the job report: their menu buttons take
  // their captions when the tools menu opens.
  on(shell.toolsMenuOpening, [this] {
    // Both pages take their captions each time the tools menu opens, so a language change shows
    // there on the next opening.
    restorePage.showCaptions();
    jobReport.showCaptions();
  });
}

void Tool::load() {
  // The captions are set after loadAtStartup, only once the startup language has loaded.
  shell.load([this] {
    language.loadAtStartup();
    // Recording viewer.
    viewerPage.showCaptions();
    jobReport.showCaptions();
  });
}

Tool::Unstoppable Tool::unstoppable() const {
  // A block write is checked first, so if both were running the answer is BlockWrite and
  // SignalExit shows the write messages.
  if (transfers.writingBlocks()) return Unstoppable::BlockWrite;
  if (programUpdate.replacingProgram()) return Unstoppable::ProgramUpdate;
  return Unstoppable::None;
}
