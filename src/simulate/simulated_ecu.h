#pragma once

#include <memory>
#include <string>

#include "ecusim/ecu_simulator.h"
#include "platform/qt/pty_device_line.h"

namespace simulate {

// The ECU simulator behind a real pseudo-terminal, with a warm engine at
// idle so that every page has something to show at once.
class SimulatedEcu {
 public:
  // Returns false with `error` set when the pseudo-terminal cannot be opened.
  bool start(ecusim::StartWith startWith, std::string& error);
  const std::string& devicePath() const { return pty_->devicePath(); }
  ecusim::EcuSimulator* ecu() { return ecu_.get(); }

 private:
  std::unique_ptr<ecusim::EcuSimulator> ecu_;
  std::unique_ptr<platform::qt::PtyDeviceLine> pty_;
};

}  // namespace simulate
