#pragma once

#include <array>
#include <cstdint>

#include "common/app_state.h"
#include "calibration/calibration_values.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "platform/core/serial_port.h"

namespace ecu_link {

// What the block transfers reach.
struct TransferDeps {
  platform::EventLoop& loop;
  platform::SerialPort& port;
  form::Forms& forms;
  SharedState& shared;
  AppState& app;
  LinkState& state;
  ConfigState& config;
  CalibrationValues& calibration;
  const LanguageState& lang;
  Link& link;
  platform::FileLocations files;
};

// Reading and writing the ECU's two blocks: each read takes two copies
// 500 ms apart and accepts them only when they agree; a write is verified by
// reading both blocks back. Results come back in LinkState::TransferFailed.
class Transfers {
 public:
  static constexpr int kTries = 4;

  explicit Transfers(TransferDeps deps);
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  // Reads the data table into TableCopyA.
  void datal();
  // Reads the configuration block into ConfigCopyA; a retry puts the prompt
  // progress bar back where the first try found it.
  void confal();
  // Reads both blocks into the working copies, on the prompt window.
  void ecuoku();
  // Writes both blocks and reads them back for comparison.
  void ecuyaz();
  // Compares the program sent with the program read back, and on success
  // tells the ECU to finish the update.
  void dakont();

  // Shows the controls of the cylinders and banks that ConfigBlock entry 79
  // says the ECU drives.
  void injectorLayout();

  // Waits ms on Timer1.
  void waitMs(int ms);
  // Waits ms on Timer22, the pacing timer of the program update.
  void paceWait(int ms);

 private:
  struct BlockRead;
  void readBlock(const BlockRead& block);
  bool awaitCopy(const BlockRead& block, std::uint8_t stateBefore);
  void pause500();
  void showProgress(int messageEntry, bool hideAllButtons);
  void showFailure(int messageEntry);
  void sendConfigStream();
  void sendTable();
  bool readsWithRetry(void (Transfers::*read)());

  TransferDeps d_;
};

}  // namespace ecu_link
