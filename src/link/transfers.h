#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "common/app_state.h"
#include "common/event.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "config/restore_points.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "link/progress_view.h"
#include "link/transfer_outcome.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"
#include "platform/core/serial_port.h"
#include "platform/core/wall_clock.h"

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
  const LanguageState& lang;
  Link& link;
  ProgressView& progress;
  platform::FileLocations files;
  platform::WallClock clock;
};

// Reading and writing the ECU's two blocks: each read takes two copies
// 500 ms apart and accepts them only when they agree; a write is verified by
// reading both blocks back. Each routine returns its outcome and also leaves
// it in LinkState::TransferFailed. The transfers paint nothing of the main
// window: they raise events for the pages that show what was read or written.
class Transfers {
 public:
  static constexpr int kTries = 4;

  explicit Transfers(TransferDeps deps);
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  // Reads the data table into TableCopyA.
  TransferOutcome datal();
  // Reads the configuration block into ConfigCopyA; a retry puts the prompt
  // progress bar back where the first try found it.
  TransferOutcome confal();
  // Reads both blocks into the working copies, on the prompt window.
  TransferOutcome ecuoku();
  // Writes both blocks and reads them back for comparison. What the ECU held
  // is kept as a restore point first (nothing is sent when it cannot be), and
  // what it holds after a verified write is kept too.
  TransferOutcome ecuyaz(const restore::Origin& origin);
  // Keeps what the ECU holds as a restore point before a write of `origin`, reading its
  // blocks (without touching the working copies) when they have not been
  // read since the link was last lost; anything but Done, with the fitter
  // told why, when no point could be kept.
  TransferOutcome keepBefore(const restore::Origin& origin);
  // Another ECU may be on the line: the blocks as last read no longer count.
  void forgetEcu() { ecuHolds_.reset(); }
  // The ECU's blocks as last read or verified, if any.
  const std::optional<restore::Blocks>& ecuHolds() const { return ecuHolds_; }
  // The same, kept across a lost link: what the working copy is compared
  // with to tell the fitter of changes not written.
  const std::optional<restore::Blocks>& ecuLastKnown() const { return lastKnown_; }
  // Both blocks are being written and read back: cut between them, the ECU
  // would hold a new configuration with the old table.
  bool writingBlocks() const { return writingBlocks_; }
  // The folder of the restore points.
  std::filesystem::path restoreFolder() const;
  // The write phase of ecuyaz: sends both blocks; false when a byte did
  // not go out (port closed, device gone).
  [[nodiscard]] bool writeBlocks();
  // The verify phase of ecuyaz: reads both blocks back and compares them
  // with what was sent, but for the words the ECU keeps itself.
  TransferOutcome verifyBlocks();
  // Compares the program read back (its three echoed 3F bytes, then the
  // program) with the bytes sent in this update; when they agree and nothing
  // more arrives within 2 s, tells the ECU to run it (NotSent when that
  // command did not go out) and removes the scratch files. Paints nothing:
  // the update says what the outcome means.
  TransferOutcome dakont(std::span<const std::uint8_t> sent,
                         std::span<const std::uint8_t> received);
  // The scratch files of a program update: what the ECU sent back, and a
  // copy of what was sent, one number per line.
  std::filesystem::path readBackFile() const;
  std::filesystem::path sentCopyFile() const;

  // Events: the data table was read into DataTable; both blocks were read
  // into the working copies; both blocks were written and verified.
  std::function<void()> tableRead;
  Event<> blocksRead;
  Event<> written;
  // A block request got its copy, or none in time: what the link's state is.
  std::function<void()> answered;
  std::function<void()> unanswered;

  // Waits ms on Timer1.
  void waitMs(int ms);
  // Waits ms on Timer22, the pacing timer of the program update.
  void paceWait(int ms);
  // Waits 500 ms on Timer12.
  void pause500();

 private:
  struct BlockRead;
  TransferOutcome readBlock(const BlockRead& block);
  bool awaitCopy(const BlockRead& block, std::uint8_t stateBefore);
  void showProgress(int messageEntry, bool hideClose);
  TransferOutcome fail(TransferOutcome outcome, int messageEntry);
  [[nodiscard]] bool sendConfigStream();
  [[nodiscard]] bool sendTable();
  TransferOutcome readsWithRetry(TransferOutcome (Transfers::*read)());

  TransferDeps d_;
  // The ECU's blocks as last read or verified.
  std::optional<restore::Blocks> ecuHolds_;
  std::optional<restore::Blocks> lastKnown_;
  bool writingBlocks_ = false;
};

}  // namespace ecu_link
