#pragma once

#include <vector>

#include "app/shell.h"
#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "common/app_state.h"
#include "common/event.h"
#include "common/shared_state.h"
#include "config/calibration_file_state.h"
#include "config/config_state.h"
#include "config/lambda_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "form/form5.h"
#include "form/prompt.h"
#include "lang/language.h"
#include "lang/language_state.h"
#include "link/discovery.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/link_status.h"
#include "link/live_frame.h"
#include "link/transfers.h"
#include "link/watchdog.h"
#include "live/auto_calibration.h"
#include "live/calibration_cycle.h"
#include "live/live_cycle.h"
#include "live/live_state.h"
#include "live/manual_sends.h"
#include "live/recording.h"
#include "live/value_frames.h"
#include "pages/calibration_file_page.h"
#include "pages/calibration_screen.h"
#include "pages/controller_values_page.h"
#include "pages/data_page.h"
#include "pages/detection_frame.h"
#include "pages/element_test_page.h"
#include "pages/fault_page.h"
#include "pages/injection_times_page.h"
#include "pages/job_report_page.h"
#include "pages/lambda_page.h"
#include "pages/language_page.h"
#include "pages/live_display.h"
#include "pages/live_graphs.h"
#include "pages/manual_calibration_page.h"
#include "pages/port_status_box.h"
#include "pages/prompt_progress.h"
#include "pages/restore_page.h"
#include "pages/road_page.h"
#include "pages/section_decoders.h"
#include "pages/settings_entry.h"
#include "pages/settings_pages.h"
#include "pages/unwritten_changes.h"
#include "pages/vehicle_page.h"
#include "pages/viewer_page.h"
#include "pages/wizard.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "platform/core/serial_port.h"
#include "platform/core/wall_clock.h"
#include "tools/program_update.h"
#include "tools/service_state.h"
#include "tools/test_modes.h"

// The outside world as the tool reaches it.
struct PlatformServices {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  platform::WallClock clock = platform::systemWallClock();
};

// The composition root: the windows, the state of each subsystem, the
// subsystems working on them and the pages showing them, each built with
// references to exactly what it uses, and the events of the lower floors
// bound to the pages that answer them. One object, passed to whoever drives it.
class Tool {
 public:
  explicit Tool(PlatformServices services);
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // What must run to its end before the tool may end: cut short, the write
  // of both blocks leaves a new configuration with the old table, and an
  // update past the erase of the program leaves the ECU without one.
  enum class Unstoppable { None, BlockWrite, ProgramUpdate };
  Unstoppable unstoppable() const;

  // The main window's load event.
  void load();

  PlatformServices services;
  form::Forms forms;
  form::Prompt prompt;
  // Long exchanges report on the prompt window through this.
  pages::PromptProgress promptProgress{forms, prompt};

  // State, by the subsystem that owns it.
  SharedState shared;
  AppState app;
  LinkState linkState;
  LiveFrame frame;
  LiveState live;
  LanguageState lang;
  ConfigState configState;
  CalibrationValues calibrationValues;
  ControllerValues controllerValues;
  LambdaState lambda;
  SettingsState settings;

  // Subsystems.
  lang::Language language;
  ecu_link::LinkStatusReport linkStatus;
  ecu_link::Link link;
  ecu_link::Watchdog watchdog;
  ecu_link::PortDiscovery discovery;
  ecu_link::Transfers transfers;
  live::Recording recording;
  live::LiveCycle liveCycle;
  app::Shell shell;
  tools::StreamStop streamStop;

  // Pages.
  pages::PortStatusBox portStatusBox;
  pages::SectionDecoders decoders;
  pages::LiveDisplay liveDisplay;
  pages::LiveGraphs liveGraphs;
  pages::DataPage dataPage;
  pages::LanguagePage languagePage;
  pages::ControllerValuesPage controllerPage;
  pages::InjectionTimesPage injectionTimesPage;
  // Settings pages, detection and lambda.
  pages::SettingsEntry settingsEntry;
  pages::SettingsPages settingsPages;
  pages::VehiclePage vehiclePage;
  pages::DetectionFrame detectionFrame;
  pages::LambdaPage lambdaPage;
  pages::Wizard wizard;

  // Calibration screens.
  CalibrationState calibrationState;
  live::ValueFrames valueFrames;
  live::AutoCalibration autoCalibration;
  live::CalibrationCycle calibrationCycle;
  live::ManualSends manualSends;
  pages::CalibrationScreen calibrationScreen;
  pages::ManualCalibrationPage manualPage;
  pages::RoadPage roadPage;

  // Service tools.
  form::Form5& form5 = forms.form5;
  ServiceState service;
  tools::ProgramUpdate programUpdate;
  pages::ElementTestPage elementTestPage;
  pages::FaultPage faultPage;

  // Calibration files.
  CalibrationFileState calibrationFiles;
  pages::UnwrittenChanges unwritten{{.form = forms.form1,
                                     .shared = shared,
                                     .config = configState,
                                     .values = calibrationValues,
                                     .settings = settings,
                                     .lang = lang,
                                     .transfers = transfers}};
  pages::CalibrationFilePage filesPage{{.loop = services.loop,
                                        .dialogs = services.dialogs,
                                        .files = services.files,
                                        .forms = forms,
                                        .shared = shared,
                                        .app = app,
                                        .config = configState,
                                        .values = calibrationValues,
                                        .settings = settings,
                                        .state = calibrationFiles,
                                        .lang = lang,
                                        .shell = shell,
                                        .transfers = transfers,
                                        .decoders = decoders,
                                        .unwritten = unwritten}};

  // Recording viewer.
  pages::ViewerPage viewerPage{{.loop = services.loop,
                                .dialogs = services.dialogs,
                                .files = services.files,
                                .form = forms.form1,
                                .lang = lang}};

  // Restore points and differences.
  pages::RestorePage restorePage{{.loop = services.loop,
                                  .dialogs = services.dialogs,
                                  .files = services.files,
                                  .forms = forms,
                                  .app = app,
                                  .lang = lang,
                                  .shell = shell,
                                  .transfers = transfers,
                                  .filesPage = filesPage}};

  // Job report.
  pages::JobReportPage jobReport{{.dialogs = services.dialogs,
                                  .files = services.files,
                                  .clock = services.clock,
                                  .form = forms.form1,
                                  .lang = lang,
                                  .transfers = transfers}};

 private:
  void bindEvents();

  // The listeners bindEvents connected; last, so they go before anything
  // they name.
  std::vector<Connection> connections_;
};
