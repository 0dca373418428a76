/*
 * Builds the tool on the Qt platform, in a fixed order inside start: the files first, then the
 * optional simulated ECU mapped onto a port, the serial port with an optional trace around it, the
 * Tool, its windows and the signal handling. The Tool gets whichever port is outermost, so a trace
 * records the bytes the Tool exchanges. The windows are made after the Tool because they are built
 * on its forms.
 */
#include "ui/application.h"

#include <iostream>
#include "lang/language_files.h"
#include "print/report_pdf.h"
#include "ui/simulated_car_panel.h"

namespace ui {

Application::Application(ApplicationOptions options) : options_(std::move(options)) {}

Application::~Application() = default;

bool Application::start(std::string& error) {
  error =
      platform::prepareFileLocations(options_.files, options_.shippedFiles, {lang::kStatusFile});
  if (!error.empty()) return false;

  platform::qt::PortMap map = options_.portMap;
  if (options_.simulate) {
    if (!simulated_.start(options_.simulatedEcuWithoutProgram ? ecusim::StartWith::NoProgram
                                                              : ecusim::StartWith::Program,
                          error))
      return false;
    if (options_.simulatedCar)
      ecusim::applyCar(simulated_.ecu()->engine->settings, *options_.simulatedCar);
    simulated_.ecu()->engine->settings.drive = options_.simulatedCarDrives;
    // The simulated device takes port kSimulatedEcuPort, so the map is grown to hold index
    // kSimulatedEcuPort - 1; e.g. a one-entry map gets two added entries, and the third is then
    // set to the simulator's device path.
    if (map.size() < static_cast<std::size_t>(kSimulatedEcuPort)) map.resize(kSimulatedEcuPort);
    map[kSimulatedEcuPort - 1] = simulated_.devicePath();
  }
  port_ = std::make_unique<platform::qt::QtSerialPort>(loop_, map);
  platform::SerialPort* port = port_.get();
  if (!options_.trace.empty()) {
    if (!trace_.open(options_.trace, loop_, *port_)) {
      error = "cannot write the trace " + options_.trace.string();
      return false;
    }
    // The Tool is given the trace's port rather than the Qt port, so what it sends and receives is
    // recorded.
    port = &trace_.port();
  }
  tool_ = std::make_unique<Tool>(PlatformServices{loop_, *port, dialogs_, options_.files});

  main_ = std::make_unique<MainWindow>(tool_->forms.form1);
  prompt_ = std::make_unique<PromptWindow>(tool_->forms.form2, main_.get());
  about_ = std::make_unique<AboutWindow>(tool_->forms.form3, main_.get());
  faults_ = std::make_unique<FaultWindow>(tool_->form5, main_.get());
  // Dialogs open over the main window, which exists only from here on.
  dialogs_.setParent(main_.get());
  tool_->jobReport.print = print::writeReportPdf;

  // Ctrl-C in a terminal, or the session ending, leaves like the exit button,
  // once a write of the blocks or an update has run to its end (said on the
  // terminal the signal came from).
  signalExit_ = std::make_unique<SignalExit>(
      *tool_,
      [this](int entry) {
        std::cerr << lang::toUtf8(tool_->lang.message(entry),
                                  tool_->forms.form1.Command1.font().charset)
                  << std::endl;
      },
      [this] { tool_->forms.form1.Command5.click(); });
  // A termination signal only notifies signalExit_, which decides when the exit button's click
  // runs.
  signals_ =
      std::make_unique<platform::qt::TerminationSignals>([this](int) { signalExit_->signalled(); });

  main_->show();
  tool_->load();
  // Its captions are the loaded language's.
  if (options_.simulate)
    main_->addBelow(new SimulatedCarPanel(*simulated_.ecu(), tool_->lang,
                                          tool_->forms.form1.Command1.font().charset),
                    SimulatedCarPanel::kHeight);
  return true;
}

}  // namespace ui
