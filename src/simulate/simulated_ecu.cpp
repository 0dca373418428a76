#include "simulate/simulated_ecu.h"

#include "live/live_state.h"

namespace simulate {

namespace {

constexpr platform::Nanos kPseudoTerminalFrameGap = 500 * platform::kMillisecond;

}  // namespace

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
  // Behind the pseudo-terminal the ECU sees a byte when this process reads
  // it, not when it would cross a wire, and the tool writing a block shares
  // the process: a busy machine that holds the process up for more than the
  // ECU's few milliseconds mid-block would drop a block a wire would carry
  // whole. A pause this long is one no loaded machine makes; the exact rule
  // is the one the tests on the virtual clock hold the tool to.
  ecu_->frameGap = kPseudoTerminalFrameGap;
  pty_ = std::make_unique<platform::qt::PtyDeviceLine>();
  if (pty_->open(*ecu_)) return true;
  error = pty_->errorText();
  return false;
}

}  // namespace simulate
