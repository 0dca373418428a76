#include "simulate/simulated_ecu.h"

namespace simulate {

bool SimulatedEcu::start(ecusim::StartWith startWith, std::string& error) {
  ecu_ = std::make_unique<ecusim::EcuSimulator>(startWith);
  ecusim::EngineSettings engine;
  engine.startWarm = true;
  ecu_->engine.emplace(engine);
  pty_ = std::make_unique<platform::qt::PtyDeviceLine>();
  if (pty_->open(*ecu_)) return true;
  error = pty_->errorText();
  return false;
}

}  // namespace simulate
