#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/codepage.h"
#include "ecusim/cars.h"
#include "ecusim/ecu_simulator.h"
#include "platform/core/traced_serial_port.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_serial_port.h"
#include "platform/qt/termination_signals.h"
#include "root/signal_exit.h"
#include "root/tool.h"
#include "simulate/simulated_ecu.h"
#include "ui/windows.h"

namespace ui {

// The port number the simulated ECU takes, so that discovery visibly probes
// the ports below it first.
inline constexpr int kSimulatedEcuPort = 3;

struct ApplicationOptions {
  bool simulate = false;
  bool simulatedEcuWithoutProgram = false;
  // The simulated car (none: the plain one).
  std::optional<ecusim::Car> simulatedCar;
  // The simulated car drives its road cycle instead of idling.
  bool simulatedCarDrives = false;
  platform::qt::PortMap portMap;
  platform::FileLocations files;
  std::filesystem::path shippedFiles;
  // Every byte on the line goes to this file when it is set.
  std::filesystem::path trace;
};

// The tool put together on the Qt platform, with its windows.
class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();

  // Prepares the files, starts the simulated ECU if asked, runs the main
  // window's load event and shows it. Returns false with `error` set when the
  // tool cannot start.
  bool start(std::string& error);

  Tool& tool() { return *tool_; }
  MainWindow& mainWindow() { return *main_; }
  PromptWindow& promptWindow() { return *prompt_; }
  FaultWindow& faultWindow() { return *faults_; }
  ecusim::EcuSimulator* simulatedEcu() { return simulated_.ecu(); }

 private:
  ApplicationOptions options_;
  platform::qt::QtEventLoop loop_;
  platform::qt::QtDialogs dialogs_{lang::toUtf8};
  simulate::SimulatedEcu simulated_;
  std::unique_ptr<platform::qt::QtSerialPort> port_;
  platform::PortTrace trace_;
  std::unique_ptr<Tool> tool_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<PromptWindow> prompt_;
  std::unique_ptr<AboutWindow> about_;
  std::unique_ptr<FaultWindow> faults_;
  std::unique_ptr<SignalExit> signalExit_;
  std::unique_ptr<platform::qt::TerminationSignals> signals_;
};

}  // namespace ui
