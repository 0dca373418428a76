#include "simulate/simulated_ecu.h"

#include "live/live_state.h"

namespace simulate {

bool SimulatedEcu::start(ecusim::StartWith startWith, std::string& error) {
  ecu_ = std::make_unique<ecusim::EcuSimulator>(startWith);
  ecusim::EngineSettings engine;
  engine.startWarm = true;
  ecu_->engine.emplace(engine);
  // A tank half full, so that the fuel level page has a reading.
  ecu_->fuelSender = {true, 50};
  // The simulated car streams at the pace a recording counts, so that a
  // recording's time axis is the time that passed.
  ecu_->framePeriod =
      static_cast<platform::Nanos>(kRecordFrameSeconds * 1000 * platform::kMillisecond);
  pty_ = std::make_unique<platform::qt::PtyDeviceLine>();
  if (pty_->open(*ecu_)) return true;
  error = pty_->errorText();
  return false;
}

}  // namespace simulate
