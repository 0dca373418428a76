/*
 * Reads and writes the ECU's data table and configuration block over the link, and checks a
 * program read-back against what was sent. Each block read goes through readBlock: it sends a
 * request through Link, then waits on the event loop until the receive handler advances the
 * block's read state or Timer9 times out. It then takes a second copy after a pause and accepts
 * the block only when the two copies match; readsWithRetry repeats the whole read up to kTries
 * times. Every wait is a one-shot timer whose handler, bound in the constructor, flips a flag in
 * AppState or LinkState that a waitWhile loop watches. ecuHolds_ and lastKnown_ record what the
 * ECU is known to hold, and restore points are kept before and after each write.
 */
#include "link/transfers.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "common/text_file.h"
#include "config/config_codecs.h"
#include "lang/messages.h"

namespace ecu_link {

namespace {

// The program size in bytes; a read-back must be exactly this plus the three echo bytes, for
// example 24000 + 3 = 24003.
constexpr int kProgramBytes = 24000;

}  // namespace

// Describes one block read, so a single routine serves both blocks.
struct Transfers::BlockRead {
  std::uint8_t mode;
  int expectedLength;
  frames::Frame request;
  // A pointer to the LinkState member that the receive handler advances as copies arrive
  // (TableReadState or ConfigReadState).
  std::uint8_t LinkState::*readState;
  // Views over the LinkState arrays holding the two copies, compared entry by entry once both have
  // arrived.
  std::span<const double> copyA, copyB;
};

// Each handler only changes a flag or the bar; the wait routines below poll those flags, so a flag
// must be set before its timer is enabled.
Transfers::Transfers(TransferDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  AppState& app = d_.app;
  LinkState& s = d_.state;
  f.Timer1.setOneShotHandler([&app] { app.TickFlag = 2; });
  f.Timer4.setOneShotHandler([&s] {
    s.ReceivePaused = 0;
    s.PauseFlag = 2;
  });
  f.Timer9.setOneShotHandler([&s] { s.ReplyTimedOut = 1; });
  f.Timer12.setOneShotHandler([&app] { app.TickFlag = 4; });
  ProgressView& progress = d_.progress;
  f.Timer22.setOneShotHandler([&s, &progress] {
    s.PaceFlag = 0;
    progress.setProgress(progress.progress() + 1);
  });
}

// Returns once Timer1 fires and its handler moves TickFlag from 1 to 2.
void Transfers::waitMs(int ms) {
  form::Form1& f = d_.forms.form1;
  f.Timer1.setInterval(ms);
  f.Timer1.setEnabled(true);
  d_.app.TickFlag = 1;
  d_.loop.waitWhile([this] { return d_.app.TickFlag == 1; });
}

// Returns once Timer22 clears PaceFlag; each such tick also moves the prompt bar by one.
void Transfers::paceWait(int ms) {
  form::Form1& f = d_.forms.form1;
  f.Timer22.setInterval(ms);
  d_.state.PaceFlag = 1;
  f.Timer22.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.state.PaceFlag == 1; });
}

void Transfers::pause500() {
  form::Form1& f = d_.forms.form1;
  // Timer9 is disabled so a late reply timeout cannot fire during the pause; the wait ends when
  // Timer12's handler sets TickFlag to 4.
  f.Timer9.setEnabled(false);
  d_.app.TickFlag = 0;
  f.Timer12.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.app.TickFlag == 0; });
}

// Returns true once the read state moves away from `stateBefore`, meaning a copy arrived; false
// when Timer9 set ReplyTimedOut first.
bool Transfers::awaitCopy(const BlockRead& block, std::uint8_t stateBefore) {
  LinkState& s = d_.state;
  d_.link.request(block.mode, block.expectedLength, block.request);
  // ReplyTimedOut is cleared and Timer9 restarted only after the request has gone out, so each
  // copy gets a full timeout of its own.
  s.ReplyTimedOut = 0;
  d_.forms.form1.Timer9.restart();
  d_.loop.waitWhile([&] { return s.*block.readState == stateBefore && s.ReplyTimedOut == 0; });
  if (s.*block.readState != stateBefore) {
    if (answered) answered();
    return true;
  }
  s.TransferFailed = 1;
  if (unanswered) unanswered();
  return false;
}

// The first copy moves the read state off 0 and the second moves it off 1. The state is reset to 0
// before the comparison, so the next read starts clean.
TransferOutcome Transfers::readBlock(const BlockRead& block) {
  LinkState& s = d_.state;
  s.*block.readState = 0;
  s.TransferFailed = 0;
  if (!awaitCopy(block, 0)) return TransferOutcome::NoReply;
  pause500();
  if (!awaitCopy(block, 1)) return TransferOutcome::NoReply;
  pause500();
  s.*block.readState = 0;
  for (std::size_t i = 0; i < block.copyA.size(); ++i) {
    const bool differs = block.copyA[i] != block.copyB[i];
    // Events are let run once per entry, 42 times for the table and 81 times for the configuration
    // block, even while the copies still match.
    d_.loop.doEvents();
    if (differs) {
      s.TransferFailed = 1;
      return TransferOutcome::CopiesDiffer;
    }
  }
  return TransferOutcome::Done;
}

TransferOutcome Transfers::datal() {
  LinkState& s = d_.state;
  d_.progress.setProgress(0);
  return readBlock({frames::kModeTable, frames::kTableReplyLength, frames::kReadTable,
                    &LinkState::TableReadState, s.TableCopyA, s.TableCopyB});
}

TransferOutcome Transfers::confal() {
  LinkState& s = d_.state;
  // TransferFailed is still 1 when a previous try in readsWithRetry failed, so that retry moves
  // the bar back to where the first try began. A first try records the bar's position instead.
  if (s.TransferFailed == 1)
    d_.progress.setProgress(s.ProgressMark);
  else
    s.ProgressMark = static_cast<std::int16_t>(d_.progress.progress());
  return readBlock({frames::kModeConfig, frames::kConfigReplyLength, frames::kReadConfig,
                    &LinkState::ConfigReadState, s.ConfigCopyA, s.ConfigCopyB});
}

// The last outcome is returned: four tries that all time out give NoReply, while a first failure
// followed by success gives Done.
TransferOutcome Transfers::readsWithRetry(TransferOutcome (Transfers::*read)()) {
  TransferOutcome outcome = TransferOutcome::NoReply;
  for (int n = 0; n < kTries; ++n) {
    outcome = (this->*read)();
    if (outcome == TransferOutcome::Done) break;
  }
  return outcome;
}

void Transfers::showProgress(int messageEntry, bool hideClose) {
  d_.progress.showProgress(d_.lang.message(messageEntry), hideClose);
}

TransferOutcome Transfers::fail(TransferOutcome outcome, int messageEntry) {
  d_.state.TransferFailed = 1;
  d_.progress.showFailure(d_.lang.message(messageEntry),
                          d_.lang.message(msg::kTransferFailedDetail1),
                          d_.lang.message(msg::kTransferFailedDetail2));
  return outcome;
}

TransferOutcome Transfers::ecuoku() {
  LinkState& s = d_.state;
  d_.progress.animate(80);
  showProgress(msg::kReading, false);

  if (const auto outcome = readsWithRetry(&Transfers::datal); outcome != TransferOutcome::Done)
    return fail(outcome, msg::kTransferFailed);
  // The table waits in its copy until the block has been read too: a read
  // that fails half-way leaves the working copies as they were.
  const std::array<double, 42> table = s.TableCopyA;
  // Only TableCopyA was kept in `table`. The configuration read below reuses the link state, and a
  // failure here leaves DataTable and ConfigBlock untouched.
  if (const auto outcome = readsWithRetry(&Transfers::confal); outcome != TransferOutcome::Done)
    return fail(outcome, msg::kTransferFailed);
  d_.shared.DataTable = table;
  ecuHolds_ = restore::Blocks{table, {}};
  std::copy(s.ConfigCopyA.begin(), s.ConfigCopyA.end(), ecuHolds_->block.begin());
  lastKnown_ = ecuHolds_;
  // tableRead runs after DataTable has been updated but before ConfigBlock is copied, so its
  // handlers still see the old configuration block.
  if (tableRead) tableRead();
  std::copy(s.ConfigCopyA.begin(), s.ConfigCopyA.end(), d_.config.ConfigBlock.begin());
  d_.loop.doEvents();
  d_.progress.stopAnimation();
  d_.progress.hide();
  blocksRead.raise();
  d_.loop.doEvents();
  return TransferOutcome::Done;
}

bool Transfers::sendConfigStream() {
  const config::WriteImage image = config::writeImage(d_.config.ConfigBlock);
  bool sent = true;
  for (int p = 0; p < static_cast<int>(image.size()); ++p) {
    // write is called before `&& sent` is checked, so every byte is still attempted after a failed
    // write; the result only records that something was lost.
    sent = d_.port.write(image[p]) && sent;
    // Events run after the head, after each entry of 4 to 14 with its zero
    // byte, and after each entry of 15 to 80.
    if (p == 1 || p == 5 || (p >= 9 && p <= 29 && p % 2 == 1) || p >= 30) d_.loop.doEvents();
  }
  return sent;
}

bool Transfers::sendTable() {
  bool sent = true;
  for (double entry : d_.shared.DataTable) {
    // Negative entries become 0, and the high byte is capped at 255. For example, 300 is sent as
    // 44 then 1, and -5 as 0 then 0.
    const long v = std::max(0L, static_cast<long>(numeric::round(entry)));
    sent = d_.port.write(static_cast<std::uint8_t>(v % 256)) && sent;
    sent = d_.port.write(static_cast<std::uint8_t>(std::min(v / 256, 255L))) && sent;
  }
  return sent;
}

std::filesystem::path Transfers::restoreFolder() const {
  return d_.files.userFilesDir / restore::kFolderName;
}

TransferOutcome Transfers::keepBefore(const restore::Origin& origin) {
  // Once blocks have been read or verified, they are reused without any exchange; forgetEcu clears
  // them so that a new ECU is read first.
  if (!ecuHolds_) {
    // Read into the copies only: the working copies hold what is to be written.
    LinkState& s = d_.state;
    d_.progress.animate(80);
    showProgress(msg::kReading, false);
    if (const auto outcome = readsWithRetry(&Transfers::datal); outcome != TransferOutcome::Done)
      return fail(outcome, msg::kTransferFailed);
    // The table is copied out before the configuration read, matching the order used in ecuoku.
    restore::Blocks read{s.TableCopyA, {}};
    if (const auto outcome = readsWithRetry(&Transfers::confal); outcome != TransferOutcome::Done)
      return fail(outcome, msg::kTransferFailed);
    std::copy(s.ConfigCopyA.begin(), s.ConfigCopyA.end(), read.block.begin());
    d_.progress.stopAnimation();
    d_.progress.hide();
    ecuHolds_ = read;
    lastKnown_ = read;
  }
  if (restore::keep(restoreFolder(), *ecuHolds_, restore::Moment::Before, origin, d_.clock()))
    return TransferOutcome::Done;
  d_.state.TransferFailed = 1;
  d_.progress.showFailure(d_.lang.message(msg::kRestorePointNotWritten), restoreFolder().string(),
                          d_.lang.message(msg::kNothingWritten));
  return TransferOutcome::NotKept;
}

TransferOutcome Transfers::ecuyaz(const restore::Origin& origin) {
  if (const auto kept = keepBefore(origin); kept != TransferOutcome::Done) return kept;
  // The ECU keeps its own program version whatever a file says.
  const auto version = ecuHolds_->table[data_table::ProgramVersion];
  // Until verified, nobody knows what the ECU holds.
  ecuHolds_.reset();
  writingBlocks_ = true;
  // Blocks that did not all go out are not read back as if they had.
  const TransferOutcome outcome =
      writeBlocks() ? verifyBlocks() : fail(TransferOutcome::NotSent, msg::kTransferFailed);
  writingBlocks_ = false;
  if (outcome != TransferOutcome::Done) return outcome;
  ecuHolds_ = restore::Blocks{d_.shared.DataTable, d_.config.ConfigBlock};
  ecuHolds_->table[data_table::ProgramVersion] = version;
  lastKnown_ = ecuHolds_;
  // A point that cannot be kept now loses nothing: these blocks are the
  // ECU's as last read, kept before the next write.
  restore::keep(restoreFolder(), *ecuHolds_, restore::Moment::After, origin, d_.clock());
  return outcome;
}

bool Transfers::writeBlocks() {
  LinkState& s = d_.state;
  showProgress(msg::kWriting, true);
  d_.progress.animate(60);

  // ReceivePaused keeps the receive handler off the port while the configuration stream goes out,
  // with 250 ms after the command and 800 ms after the stream.
  s.ReceivePaused = 1;
  bool sent = d_.link.send(frames::kWriteConfig);
  waitMs(250);
  sent = sendConfigStream() && sent;
  waitMs(800);

  s.PauseFlag = 0;
  s.ReceivePaused = 1;
  d_.port.discardInput();
  sent = d_.link.send(frames::kWriteTable) && sent;
  d_.link.pause(250);
  d_.loop.doEvents();
  sent = sendTable() && sent;
  d_.loop.doEvents();
  // When Timer4 fires, its handler clears ReceivePaused and sets PauseFlag to 2, giving the port
  // back to the receive handler.
  d_.forms.form1.Timer4.setEnabled(true);
  d_.loop.waitWhile([&] { return s.PauseFlag == 1; });
  s.PauseFlag = 0;
  return sent;
}

TransferOutcome Transfers::verifyBlocks() {
  LinkState& s = d_.state;
  auto& table = d_.shared.DataTable;
  auto& block = d_.config.ConfigBlock;

  d_.progress.hide();
  d_.progress.stopAnimation();
  d_.progress.setAnimationInterval(70);
  showProgress(msg::kVerifying, false);
  d_.loop.doEvents();
  waitMs(400);
  d_.progress.animate(70);

  if (const auto outcome = readsWithRetry(&Transfers::datal); outcome != TransferOutcome::Done)
    return fail(outcome, msg::kTransferFailed);
  // The words the ECU keeps itself are made equal before comparing. The program version is taken
  // from what was sent, and the fault words are copied into the working table from the ECU. A
  // difference there alone therefore still verifies, and the working table then holds the ECU's
  // fault words.
  s.TableCopyA[data_table::ProgramVersion] = table[data_table::ProgramVersion];
  for (int w = data_table::FirstFaultWord; w <= data_table::LastFaultWord; ++w)
    table[w] = s.TableCopyA[w];
  if (!std::equal(table.begin(), table.end(), s.TableCopyA.begin()))
    return fail(TransferOutcome::ReadBackDiffers, msg::kTransferFailed);

  if (const auto outcome = readsWithRetry(&Transfers::confal); outcome != TransferOutcome::Done)
    return fail(outcome, msg::kTransferFailed);
  // The ECU's cylinder mask is adopted into the working block before comparing, so it is never a
  // reason for failure.
  block[config::CylinderMask] = s.ConfigCopyA[config::CylinderMask];
  if (!std::equal(block.begin(), block.end(), s.ConfigCopyA.begin()))
    return fail(TransferOutcome::ReadBackDiffers, msg::kTransferFailed);
  d_.loop.doEvents();
  d_.progress.stopAnimation();
  d_.progress.hide();
  written.raise();
  d_.loop.doEvents();
  return TransferOutcome::Done;
}

std::filesystem::path Transfers::readBackFile() const {
  return d_.files.scratchDir / "program-read-back.txt";
}

std::filesystem::path Transfers::sentCopyFile() const {
  return d_.files.scratchDir / "program-sent.txt";
}

TransferOutcome Transfers::dakont(std::span<const std::uint8_t> sent,
                                  std::span<const std::uint8_t> received) {
  LinkState& s = d_.state;
  // An echo other than 3F 3F 3F, a read-back of any other length than the
  // bytes sent, or a different byte: never a match.
  const std::span<const std::uint8_t> echo =
      received.first(std::min<std::size_t>(3, received.size()));
  // Both lengths are checked first, so a short received span never reaches the byte comparisons.
  const bool same = sent.size() == static_cast<std::size_t>(kProgramBytes) &&
                    received.size() == 3 + sent.size() &&
                    std::equal(echo.begin(), echo.end(), frames::kStartReadBack.begin()) &&
                    std::equal(sent.begin(), sent.end(), received.begin() + 3);
  if (!same) return TransferOutcome::ReadBackDiffers;

  // Timer22 is disabled first so that paceWait starts a fresh 2000 ms interval rather than a
  // pending one.
  d_.forms.form1.Timer22.setEnabled(false);
  paceWait(2000);
  // Bytes after the whole read-back: the ECU sent more than its program.
  if (d_.port.inBufferCount() > 0) {
    d_.port.discardInput();
    return TransferOutcome::ReadBackDiffers;
  }
  s.ReceivePaused = 1;
  d_.loop.doEvents();
  // ReceivePaused stays 1 until the input has been discarded after 200 ms, so the ECU's answer
  // never reaches the receive handler.
  const bool committed = d_.link.send(frames::kReadBackAccepted);
  d_.loop.doEvents();
  paceWait(200);
  // The ECU's answer to the commit is no reply anyone waits for.
  d_.port.discardInput();
  s.ReceivePaused = 0;
  d_.loop.doEvents();
  // When the commit did not go out, the scratch files are left in place.
  if (!committed) return TransferOutcome::NotSent;
  std::error_code ec;
  // The error_code overloads are used so that a missing or locked file does not throw; any removal
  // failure is ignored.
  std::filesystem::remove(readBackFile(), ec);
  std::filesystem::remove(sentCopyFile(), ec);
  d_.loop.doEvents();
  return TransferOutcome::Done;
}

}  // namespace ecu_link
