#pragma once

#include "common/app_state.h"
#include "app/shell.h"
#include "calibration/calibration_values.h"
#include "calibration/controller_values.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/lambda_state.h"
#include "pages/section_decoders.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language.h"
#include "lang/language_state.h"
#include "link/discovery.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/transfers.h"
#include "link/watchdog.h"
#include "pages/data_page.h"
#include "live/live_cycle.h"
#include "pages/live_display.h"
#include "link/live_frame.h"
#include "pages/live_graphs.h"
#include "live/live_state.h"
#include "live/recording.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "platform/core/serial_port.h"

// The outside world as the tool reaches it.
struct PlatformServices {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
};

// The whole tool: the windows, the state of each subsystem, and the
// subsystems working on them. One object, passed to whoever drives it.
class Tool {
 public:
  explicit Tool(PlatformServices services);
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // The main window's load event.
  void load();

  PlatformServices services;
  form::Forms forms;

  SharedState shared;
  AppState app;
  LinkState linkState;
  LiveFrame frame;
  LiveState live;
  LanguageState lang;

  ecu_link::Link link;
  ecu_link::PortDiscovery discovery;
  live::LiveCycle liveCycle;
  app::Shell shell;

  // Block transfers, configuration and data table.
  ConfigState configState;
  CalibrationValues calibrationValues;
  ControllerValues controllerValues;
  ecu_link::Transfers transfers;
  config::SectionDecoders decoders;
  calibration::ControllerPage controllerPage;

  lang::Language language;

  // Live data: decoding, graphs, recording, the data page and the watchdog.
  LambdaState lambda;
  SettingsState settings;
  live::LiveDisplay liveDisplay;
  live::LiveGraphs liveGraphs;
  live::Recording recording;
  live::DiagnosticPage diagnosticPage;
  ecu_link::Watchdog watchdog;
};
