#include "tools/program_update.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "calibration/data_table.h"
#include "common/codepage.h"
#include "config/calibration_file.h"
#include "config/config_codecs.h"
#include "config/restore_points.h"
#include "lang/messages.h"
#include "link/frames.h"
#include "tools/program_file.h"
#include "tools/program_folders.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

constexpr int kOpeningPaceMs = 2000, kBlockPaceMs = 650, kClosingPaceMs = 1000;
constexpr int kProgressMax = 54;
constexpr int kStopSettleMs = 100;
constexpr int kClockMs = 1000;
// The line time of the read-back and the waits after it, in seconds.
constexpr double kByteSeconds = 10.0 / 9600;
constexpr double kCommitSeconds = 2.2;
double readBackSeconds(int bytesLeft) {
  return bytesLeft * kByteSeconds + kCommitSeconds;
}

}  // namespace

ProgramUpdate::ProgramUpdate(ProgramUpdateDeps deps)
    : d_(deps),
      stallWatch_(deps.loop, "ReadBackWatch", kStallMs),
      readBackClock_(deps.loop, "ReadBackClock", kClockMs) {
  stallWatch_.onTick = [this] {
    const LinkState& s = d_.linkState;
    if (s.DumpActive != 1) return;
    if (s.DumpReceived == lastCount_) stalled_ = true;
    lastCount_ = s.DumpReceived;
  };
  readBackClock_.onTick = [this] {
    const int received = d_.linkState.DumpReceived;
    const int total = ecu_link::Link::kReadBackBytes;
    if (d_.linkState.DumpActive == 1)
      showTimeLeft(msg::kUpdateCheckingProgram, 100 * received / total,
                   readBackSeconds(total - received));
  };
}

void ProgramUpdate::run() {
  opening_.run([this] { update(); });
}

void ProgramUpdate::update() {
  if (!findEcu()) {
    finished.raise(Outcome::NoEcu);
    return;
  }
  d_.progress.clearButtons();
  const Outcome outcome = attempt();
  // These end with nothing left on the prompt: a message said why, if anything.
  if (outcome == Outcome::Declined || outcome == Outcome::NotOffered || outcome == Outcome::BadFile)
    d_.progress.hide();
  // Whatever happened, nothing of the update may hold the port or the files,
  // and the ECU's blocks are read afresh next time.
  stallWatch_.setEnabled(false);
  readBackClock_.setEnabled(false);
  if (d_.linkState.DumpActive == 1) d_.link.abandonReadBack();
  d_.linkState.ReceivePaused = 0;
  d_.settings.ConfigLoaded = 0;
  // A new program may keep its blocks otherwise: the next restore point
  // reads them afresh.
  if (replacing_) d_.transfers.forgetEcu();
  replacing_ = false;
  finished.raise(outcome);
}

bool ProgramUpdate::findEcu() {
  if (d_.discovery.searching()) return false;
  if (d_.app.PortFound == 0) d_.discovery.searchUntilFound();
  return d_.app.PortFound == 1;
}

ProgramUpdate::Outcome ProgramUpdate::attempt() {
  const Probe answer = probe();
  if (answer == Probe::Silent) {
    failure(msg::kUpdateNoAnswer);
    return Outcome::NoAnswer;
  }
  std::optional<std::string> folder;
  std::string title;
  if (answer == Probe::Program) {
    if (petrolCheck && !petrolCheck()) return Outcome::Declined;
    if (d_.transfers.ecuoku() != TransferOutcome::Done) return Outcome::LinkFailed;
    d_.settings.ConfigLoaded = 1;
    d_.progress.setProgress(0);
    const double version = d_.shared.DataTable[data_table::ProgramVersion];
    const VersionNotice notice = versionNotice(version);
    if (!notice.version.empty()) {
      d_.dialogs.messageBox({notice.version + d_.lang.message(notice.messageEntry) + "     ",
                             "TAVREN", platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                             d_.forms.form1.Command1.font().charset});
      if (notice.ends) return Outcome::NotOffered;
    }
    if (!confirm()) return Outcome::Declined;
    folder = programFolder(d_.config.ConfigBlock[config::CylinderMask], version);
    if (!folder) {
      warn(d_.lang.message(msg::kUpdateNoFolder));
      return Outcome::NotOffered;
    }
  } else {
    // Without a program the ECU tells nothing of itself: what the tool read
    // of it before (most likely before the update that left it so) chooses
    // the folder, or the fitter is told that nobody knows.
    folder = knownProgramFolder(d_.transfers);
    // File dialogs take their title in UTF-8.
    title = lang::toUtf8(folder ? d_.lang.message(msg::kCylindersKnown) + " " + *folder
                                : d_.lang.message(msg::kCylindersUnknown),
                         d_.forms.form1.Command1.font().charset);
    d_.progress.setMessage(d_.lang.message(msg::kUpdateWithoutProgram));
    d_.progress.show();
    if (!confirm()) return Outcome::Declined;
  }
  const auto file = chooseFile(folder, title);
  if (!file) return Outcome::Declined;
  if (!loadFile(*file)) return Outcome::BadFile;
  if (answer == Probe::Program &&
      d_.transfers.keepBefore(restore::Reason::Update) != TransferOutcome::Done)
    return Outcome::NotKept;
  if (!keepSentCopy()) return Outcome::ScratchUnusable;
  // From the opening on, the ECU's program is gone until the commit.
  replacing_ = true;
  if (!sendPhase()) {
    failureAfterErase(msg::kPortWriteFailed);
    return Outcome::LinkFailed;
  }
  return readBackPhase();
}

// The update's own look at the ECU, whatever was noticed before: a live
// frame, the no-program answer, or nothing within the probe time.
ProgramUpdate::Probe ProgramUpdate::probe() {
  LinkState& s = d_.linkState;
  d_.watchdog.stop();
  s.CommMode = frames::kModeStopped;  // the receive handler leaves the answer alone
  s.ReceivePaused = 0;
  d_.port.discardInput();
  // Lost, it gets no answer: the probe reports that nothing was heard.
  (void)d_.link.send(frames::kStartLive);
  d_.link.pause(kProbeMs);
  std::vector<std::uint8_t> got(static_cast<std::size_t>(d_.port.inBufferCount()));
  if (!got.empty()) d_.port.peek(got.data(), static_cast<int>(got.size()));
  Probe answer = Probe::Silent;
  const auto echo =
      std::search(got.begin(), got.end(), frames::kStartLive.begin(), frames::kStartLive.end());
  if (echo != got.end() && echo + 3 != got.end()) {
    const std::uint8_t code = *(echo + 3);
    if (code == frames::kNoProgramReply) answer = Probe::NoProgram;
    if (code == frames::kLiveReply) answer = Probe::Program;
  }
  if (answer == Probe::Program) {
    // Without keep-alives the ECU ends the stream even when this stop is lost.
    (void)d_.link.send(frames::kStopLive);
    d_.link.pause(kStopSettleMs);
  }
  d_.port.discardInput();
  if (answer != Probe::Silent) s.EcuWithoutProgram = answer == Probe::NoProgram ? 1 : 0;
  return answer;
}

bool ProgramUpdate::confirm() {
  return d_.dialogs.messageBox({d_.lang.message(msg::kUpdateConfirm), " TAVREN ",
                                platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
                                d_.forms.form1.Command1.font().charset}) ==
         platform::MessageResult::Ok;
}

void ProgramUpdate::warn(const std::string& text) {
  d_.dialogs.messageBox({text + "     ", " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, d_.forms.form1.Command1.font().charset});
}

void ProgramUpdate::failure(int messageEntry) {
  d_.progress.show();
  d_.progress.showFailure(d_.lang.message(messageEntry),
                          d_.lang.message(msg::kTransferFailedDetail1),
                          d_.lang.message(msg::kTransferFailedDetail2));
}

// A failure once the opening went out: the fitter must know that the car
// may not run now, and that running the update again is the way out.
void ProgramUpdate::failureAfterErase(int messageEntry) {
  d_.progress.show();
  d_.progress.showFailure(d_.lang.message(messageEntry), d_.lang.message(msg::kEcuMayLackProgram),
                          d_.lang.message(msg::kRunResetAgain));
}

// The dialog starts in the folder for this ECU, or, for an ECU whose
// cylinder count is unknown, among all program folders. A file from
// another folder than the expected one is used only when the fitter says so.
std::optional<fs::path> ProgramUpdate::chooseFile(const std::optional<std::string>& folder,
                                                  const std::string& title) {
  const fs::path& system = d_.files.systemFilesDir;
  std::vector<std::string> expected;
  if (folder)
    expected.push_back(*folder);
  else
    expected.assign(kProgramFolders.begin(), kProgramFolders.end());
  const fs::path start = folder ? system / *folder : system;
  const auto chosen = d_.dialogs.openFile({title, start.string(), "*.vk3m (*.vk3m)", "vk3m"});
  if (!chosen || chosen->empty()) return std::nullopt;
  const fs::path file(*chosen);
  if (!inProgramFolder(file, expected)) {
    std::string names;
    for (const std::string& name : expected) names += (names.empty() ? "" : ", ") + name;
    if (d_.dialogs.messageBox(
            {d_.lang.message(msg::kUpdateOutsideFolder) + " (" + names + ")", " TAVREN ",
             platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
             d_.forms.form1.Command1.font().charset}) != platform::MessageResult::Ok)
      return std::nullopt;
  }
  return file;
}

std::optional<std::string> knownProgramFolder(const ecu_link::Transfers& transfers) {
  if (const auto& held = transfers.ecuHolds())
    return programFolder(held->block[config::CylinderMask],
                         held->table[data_table::ProgramVersion]);
  for (const restore::Point& point : restore::list(transfers.restoreFolder())) {
    if (point.name.reason != restore::Reason::Update ||
        point.name.moment != restore::Moment::Before)
      continue;
    // The file keeps the block; the version, which the ECU keeps for
    // itself, is in the point's name.
    const auto read = calibration_file::readFile(point.file);
    const auto* kept = std::get_if<calibration_file::Contents>(&read);
    if (!kept) return std::nullopt;
    return programFolder(kept->block[config::CylinderMask], point.name.version);
  }
  return std::nullopt;
}

std::string programFileProblem(const LanguageState& lang, const ProgramFile& program,
                               const fs::path& file) {
  using P = ProgramFile::Problem;
  const std::string name = " " + file.filename().string();
  if (program.problem == P::Unreadable) return lang.message(msg::kProgramFileUnreadable) + name;
  if (program.problem == P::TooLarge) return lang.message(msg::kFileTooLarge) + name;
  return lang.message(program.problem == P::EndsEarly ? msg::kProgramFileEndsEarly
                                                      : msg::kProgramFileBadItem) +
         " " + std::to_string(program.line) + " -" + name;
}

bool ProgramUpdate::loadFile(const fs::path& file) {
  ProgramFile program = loadProgramFile(file);
  if (program.problem == ProgramFile::Problem::None) {
    sent_ = std::move(program.bytes);
    return true;
  }
  warn(programFileProblem(d_.lang, program, file));
  return false;
}

void ProgramUpdate::removeScratchFiles() {
  std::error_code ec;
  fs::remove(d_.transfers.readBackFile(), ec);
  fs::remove(d_.transfers.sentCopyFile(), ec);
}

// The bytes to be sent are kept in the scratch folder before the first byte
// goes out: the comparison itself runs in memory, but a tool that cannot
// keep even this record would leave no trace of what it sent. When it
// cannot, nothing is sent and the folder is named.
bool ProgramUpdate::keepSentCopy() {
  removeScratchFiles();
  std::error_code ec;
  fs::create_directories(d_.files.scratchDir, ec);
  FieldWriter copy(d_.transfers.sentCopyFile());
  for (std::size_t i = 0; copy.ok() && i < sent_.size(); ++i)
    copy.writeLine({static_cast<double>(sent_[i])});
  if (copy.close()) return true;
  fs::remove(d_.transfers.sentCopyFile(), ec);
  d_.progress.hide();
  warn(d_.lang.message(msg::kScratchNotWritable) + " " + d_.files.scratchDir.string());
  return false;
}

// What is happening, how far, how long it still takes, and what the fitter
// must not do meanwhile.
void ProgramUpdate::showTimeLeft(int messageEntry, int percent, double secondsLeft) {
  const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
  d_.progress.setMessage(d_.lang.message(messageEntry) + " " + std::to_string(percent) + " %, " +
                         d_.lang.message(msg::kTimeLeft) + " " + std::to_string(seconds) + " " +
                         d_.lang.message(msg::kSecondsUnit) + "\n" +
                         d_.lang.message(msg::kKeepIgnitionOn));
}

// The opening, 2 s, 50 blocks of 480 bytes one every 650 ms, then 1 s. A
// byte that does not go out ends it: the ECU did not get its program.
bool ProgramUpdate::sendPhase() {
  LinkState& s = d_.linkState;
  form::Form1& f = d_.forms.form1;
  d_.progress.showProgress(d_.lang.message(msg::kUpdateLoading), true);
  d_.progress.setProgressMax(kProgressMax);
  const auto left = [](int blocksLeft) {
    return (blocksLeft * kBlockPaceMs + kClosingPaceMs) / 1000.0 +
           readBackSeconds(ecu_link::Link::kReadBackBytes);
  };
  showTimeLeft(msg::kUpdateLoading, 0, kOpeningPaceMs / 1000.0 + left(kProgramBlocks));
  s.ReceivePaused = 1;
  bool sent = d_.link.send(frames::kUpdateStep);
  d_.loop.doEvents();
  d_.transfers.paceWait(kOpeningPaceMs);
  for (int block = 0; block < kProgramBlocks && sent; ++block) {
    f.Timer22.setInterval(kBlockPaceMs);
    s.PaceFlag = 1;
    f.Timer22.setEnabled(true);
    for (int i = 0; i < kBlockBytes && sent; ++i) {
      sent = d_.port.write(sent_[static_cast<std::size_t>(block * kBlockBytes + i)]);
      d_.port.discardInput();
    }
    d_.loop.waitWhile([&s] { return s.PaceFlag == 1; });
    showTimeLeft(msg::kUpdateLoading, 100 * (block + 1) / kProgramBlocks,
                 left(kProgramBlocks - block - 1));
  }
  if (!sent) {
    f.Timer22.setEnabled(false);
    return false;
  }
  d_.transfers.paceWait(kClosingPaceMs);
  return true;
}

ProgramUpdate::Outcome ProgramUpdate::readBackPhase() {
  LinkState& s = d_.linkState;
  const bool withoutProgram = s.EcuWithoutProgram == 1;
  for (int i = 0; i < 3; ++i) {
    d_.port.discardInput();
    d_.loop.doEvents();
  }
  s.ReceivePaused = 0;
  d_.port.discardInput();
  readBackDone_ = false;
  stalled_ = false;
  lastCount_ = 0;
  d_.link.startReadBack(std::make_unique<FieldWriter>(d_.transfers.readBackFile()));
  showTimeLeft(msg::kUpdateCheckingProgram, 0, readBackSeconds(ecu_link::Link::kReadBackBytes));
  if (!d_.link.send(frames::kStartReadBack)) {
    d_.link.abandonReadBack();
    failureAfterErase(msg::kPortWriteFailed);
    return Outcome::LinkFailed;
  }
  stallWatch_.setEnabled(true);
  readBackClock_.setEnabled(true);
  d_.loop.waitWhile([this] { return !readBackDone_ && !stalled_; });
  stallWatch_.setEnabled(false);
  readBackClock_.setEnabled(false);
  if (!readBackDone_) {
    d_.link.abandonReadBack();
    failureAfterErase(msg::kReadBackStalled);
    return Outcome::LinkFailed;
  }
  switch (d_.transfers.dakont(sent_, d_.link.readBackBytes())) {
    case TransferOutcome::Done:
      return confirmRunning(withoutProgram);
    case TransferOutcome::NotSent:
      failureAfterErase(msg::kPortWriteFailed);
      return Outcome::LinkFailed;
    default:
      failureAfterErase(msg::kDataDiffers);
      return Outcome::ReadBackDiffers;
  }
}

void ProgramUpdate::readBackComplete() {
  readBackDone_ = true;
}

// The commit is taken only when the ECU shows it runs a program: its
// stream request is answered with a frame, not with the no-program code.
ProgramUpdate::Outcome ProgramUpdate::confirmRunning(bool withoutProgram) {
  d_.progress.setMessage(d_.lang.message(msg::kConfirmingProgram));
  Probe answer = Probe::Silent;
  for (int i = 0; i < kConfirmProbes && answer != Probe::Program; ++i) answer = probe();
  if (answer != Probe::Program) {
    failureAfterErase(msg::kUpdateNotConfirmed);
    return Outcome::NotConfirmed;
  }
  // Only now is the update done: the message and the way out together.
  d_.progress.showDone(d_.lang.message(msg::kCompleted));
  if (withoutProgram && foundWithProgram) foundWithProgram();
  return Outcome::Verified;
}

}  // namespace tools
