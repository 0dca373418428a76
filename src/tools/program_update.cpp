#include "tools/program_update.h"

#include <algorithm>

#include "calibration/data_table.h"
#include "config/config_codecs.h"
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

bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

ProgramUpdate::ProgramUpdate(ProgramUpdateDeps deps)
    : d_(deps), stallWatch_(deps.loop, "ReadBackWatch", kStallMs) {
  stallWatch_.onTick = [this] {
    const LinkState& s = d_.linkState;
    if (s.DumpActive != 1) return;
    if (s.DumpReceived == lastCount_) stalled_ = true;
    lastCount_ = s.DumpReceived;
  };
}

void ProgramUpdate::run() {
  opening_.run([this] { update(); });
}

void ProgramUpdate::update() {
  if (!findEcu()) {
    if (finished) finished(Outcome::NoEcu);
    return;
  }
  form::Form2& p = d_.forms.form2;
  for (form::Control* b :
       std::initializer_list<form::Control*>{&p.Command1, &p.Command2, &p.Command3, &p.Command4})
    b->setVisible(false);
  p.ProgressBar1.setValue(0);
  p.ProgressBar1.setVisible(true);
  const Outcome outcome = attempt();
  // These end with nothing left on the prompt: a message said why, if anything.
  if (outcome == Outcome::Declined || outcome == Outcome::NotOffered || outcome == Outcome::BadFile)
    d_.prompt.hide();
  // Whatever happened, nothing of the update may hold the port or the files,
  // and the ECU's blocks are read afresh next time.
  stallWatch_.setEnabled(false);
  if (d_.linkState.DumpActive == 1) d_.link.abandonReadBack();
  d_.linkState.ReceivePaused = 0;
  d_.settings.ConfigLoaded = 0;
  if (finished) finished(outcome);
}

bool ProgramUpdate::findEcu() {
  form::Form1& f = d_.forms.form1;
  if (f.Timer19.enabled()) return false;
  if (d_.app.PortFound == 0) {
    f.Timer19.setEnabled(true);
    d_.loop.waitWhile([&f] { return f.Timer19.enabled(); });
  }
  return d_.app.PortFound == 1;
}

ProgramUpdate::Outcome ProgramUpdate::attempt() {
  form::Form2& p = d_.forms.form2;
  const Probe answer = probe();
  if (answer == Probe::Silent) {
    failure(msg::kUpdateNoAnswer);
    return Outcome::NoAnswer;
  }
  std::optional<std::string> folder;
  if (answer == Probe::Program) {
    if (petrolCheck && !petrolCheck()) return Outcome::Declined;
    if (d_.transfers.ecuoku() != TransferOutcome::Done) return Outcome::LinkFailed;
    d_.settings.ConfigLoaded = 1;
    p.ProgressBar1.setValue(0);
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
    p.Label1.setText(d_.lang.message(msg::kUpdateWithoutProgram));
    d_.prompt.show();
    if (!confirm()) return Outcome::Declined;
  }
  const auto file = chooseFile(folder);
  if (!file) return Outcome::Declined;
  if (!loadFile(*file)) return Outcome::BadFile;
  if (answer == Probe::Program &&
      d_.transfers.keepBefore(restore::Reason::Update) != TransferOutcome::Done)
    return Outcome::NotKept;
  if (!sendPhase()) {
    failure(msg::kPortWriteFailed);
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
  d_.link.send(frames::kStartLive);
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
    d_.link.send(frames::kStopLive);
    d_.link.pause(kStopSettleMs);
  }
  d_.port.discardInput();
  if (answer != Probe::Silent) s.EcuWithoutProgram = answer == Probe::NoProgram ? 1 : 0;
  return answer;
}

bool ProgramUpdate::confirm() {
  return d_.dialogs.messageBox({d_.lang.message(msg::kConfirmProgramming), " TAVREN ",
                                platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
                                d_.forms.form1.Command1.font().charset}) ==
         platform::MessageResult::Ok;
}

void ProgramUpdate::warn(const std::string& text) {
  d_.dialogs.messageBox({text + "     ", " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, d_.forms.form1.Command1.font().charset});
}

void ProgramUpdate::failure(int messageEntry) {
  d_.prompt.show();
  d_.prompt.showFailure(d_.lang.message(messageEntry), d_.lang.message(msg::kTransferFailedDetail1),
                        d_.lang.message(msg::kTransferFailedDetail2));
}

// The dialog starts in the folder for this ECU, or, for an ECU whose
// cylinder count is unknown (no program), among all program folders.
std::optional<fs::path> ProgramUpdate::chooseFile(const std::optional<std::string>& folder) {
  const fs::path& system = d_.files.systemFilesDir;
  std::vector<fs::path> expected;
  if (folder)
    expected.push_back(system / *folder);
  else
    for (const char* name : kProgramFolders) expected.push_back(system / name);
  const fs::path start = folder ? expected.front() : system;
  const auto chosen = d_.dialogs.openFile({"", start.string(), "*.vk3m (*.vk3m)", "vk3m"});
  if (!chosen || chosen->empty()) return std::nullopt;
  const fs::path file(*chosen);
  const bool inside = std::any_of(expected.begin(), expected.end(), [&](const fs::path& dir) {
    return sameFolder(file.parent_path(), dir);
  });
  if (!inside) {
    std::string names;
    for (const fs::path& dir : expected)
      names += (names.empty() ? "" : ", ") + dir.filename().string();
    if (d_.dialogs.messageBox(
            {d_.lang.message(msg::kUpdateOutsideFolder) + " (" + names + ")", " TAVREN ",
             platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
             d_.forms.form1.Command1.font().charset}) != platform::MessageResult::Ok)
      return std::nullopt;
  }
  return file;
}

std::string programFileProblem(const LanguageState& lang, const ProgramFile& program,
                               const fs::path& file) {
  using P = ProgramFile::Problem;
  const std::string name = " " + file.filename().string();
  if (program.problem == P::Unreadable) return lang.message(msg::kProgramFileUnreadable) + name;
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

// The opening, 2 s, 50 blocks of 480 bytes one every 650 ms, then 1 s; a
// port that fails under the writes ends it.
bool ProgramUpdate::sendPhase() {
  LinkState& s = d_.linkState;
  form::Form1& f = d_.forms.form1;
  d_.prompt.showProgress(d_.lang.message(msg::kWriting), true);
  d_.forms.form2.ProgressBar1.setMax(kProgressMax);
  s.ReceivePaused = 1;
  removeScratchFiles();
  d_.link.send(frames::kUpdateStep);
  d_.loop.doEvents();
  FieldWriter copy(d_.transfers.sentCopyFile());
  d_.transfers.paceWait(kOpeningPaceMs);
  for (int block = 0; block < kProgramBlocks && d_.port.isOpen(); ++block) {
    f.Timer22.setInterval(kBlockPaceMs);
    s.PaceFlag = 1;
    f.Timer22.setEnabled(true);
    for (int i = 0; i < kBlockBytes; ++i) {
      const std::uint8_t b = sent_[static_cast<std::size_t>(block * kBlockBytes + i)];
      d_.port.write(b);
      d_.port.discardInput();
      if (copy.ok()) copy.writeLine({static_cast<double>(b)});
    }
    d_.loop.waitWhile([&s] { return s.PaceFlag == 1; });
  }
  copy.close();
  if (!d_.port.isOpen()) {
    f.Timer22.setEnabled(false);
    return false;
  }
  d_.transfers.paceWait(kClosingPaceMs);
  return d_.port.isOpen();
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
  verdict_.reset();
  stalled_ = false;
  lastCount_ = 0;
  d_.link.startReadBack(std::make_unique<FieldWriter>(d_.transfers.readBackFile()));
  d_.forms.form2.Label1.setText(d_.lang.message(msg::kVerifying));
  d_.link.send(frames::kStartReadBack);
  stallWatch_.setEnabled(true);
  d_.loop.waitWhile([this] { return !verdict_ && !stalled_; });
  stallWatch_.setEnabled(false);
  if (!verdict_) {
    d_.link.abandonReadBack();
    failure(msg::kReadBackStalled);
    return Outcome::LinkFailed;
  }
  if (*verdict_ != TransferOutcome::Done) return Outcome::ReadBackDiffers;
  if (withoutProgram) searchAgain();
  return Outcome::Verified;
}

void ProgramUpdate::readBackComplete() {
  verdict_ = d_.transfers.dakont(sent_);
}

// The ECU runs its new program now: find it as such.
void ProgramUpdate::searchAgain() {
  d_.linkState.EcuWithoutProgram = 0;
  d_.app.PortFound = 0;
  d_.port.close();
  if (findEcu() && d_.linkState.EcuWithoutProgram == 0 && foundWithProgram) foundWithProgram();
}

}  // namespace tools
