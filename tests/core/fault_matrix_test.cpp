// Every phase that talks to the ECU, under every fault of the line and of the
// ECU, on the simulator: nothing crashes or hangs, a failure is never shown as
// a success, the ECU's memory changes only through a verified write, nothing
// is shown as current while the link is lost, and work resumes when the link
// returns. The test prints the whole matrix and fails on any cell not held.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/task_codes.h"
#include "ecusim/engine_model.h"
#include "support/program_files.h"
#include "support/service_tools.h"

using platform::Nanos;
using platform::sim::PortPresence;

namespace {

constexpr Nanos kMs = platform::kMillisecond;
// One hour of simulated time (3'600'000 ms). It is the cable-out time for CableGone and the loop's
// time limit whenever no budget applies.
constexpr Nanos kForGood = 3'600'000 * kMs;

// Most values are set up by Rig::strike. Burst1, Burst7, Burst4096 and NoProgram are set up in the
// Rig constructor instead, and strike's default branch does nothing for them.
enum class Fault {
  Cable1s,
  Cable3s,
  CableGone,
  BadMark,
  StrayBytes,
  Truncated,
  Burst1,
  Burst7,
  Burst4096,
  DifferingCopies,
  WrongWrite,
  NoProgram,
};

struct FaultName {
  Fault fault;
  const char* name;
};
// Fixes the order of the columns and the printed names; each Fault appears once.
constexpr FaultName kFaults[] = {
    {Fault::Cable1s, "cable 1 s"},      {Fault::Cable3s, "cable 3 s"},
    {Fault::CableGone, "cable gone"},   {Fault::BadMark, "bad mark"},
    {Fault::StrayBytes, "stray bytes"}, {Fault::Truncated, "truncated"},
    {Fault::Burst1, "burst 1"},         {Fault::Burst7, "burst 7"},
    {Fault::Burst4096, "burst 4096"},   {Fault::DifferingCopies, "two copies"},
    {Fault::WrongWrite, "wrong write"}, {Fault::NoProgram, "no program"},
};

// What one cell found: not applicable (and why), or the properties that did
// not hold.
struct Verdict {
  // Only notApplicable sets this to false. held() is also true for a not-applicable verdict, so
  // the matrix test checks applies before counting a failure.
  bool applies = true;
  std::string why;
  std::vector<std::string> broken;

  // Failed properties pile up in the order they were checked, so one cell can report several of
  // them.
  void check(bool held, const std::string& property) {
    if (!held) broken.push_back(property);
  }
  bool held() const { return broken.empty(); }
};

Verdict notApplicable(std::string why) {
  Verdict v;
  v.applies = false;
  v.why = std::move(why);
  return v;
}

// One cell's world: a fresh tool, line and ECU; with the fault "no program",
// the ECU on the line has only its loader.
class Rig : public ServiceTools {
 public:
  // With NoProgram, port 1 gets the program-less simulator. The two cycle hooks are wrapped so
  // that every frame reaching a cycle is checked for a good mark and counted before the cycle's
  // calcul runs. frameMarksGood is combined with &&, so one bad frame leaves it false for the rest
  // of the cell.
  explicit Rig(Fault fault) : fault(fault) {
    if (fault == Fault::NoProgram) port.attach(1, bare);
    if (fault == Fault::Burst1) port.setBurstSize(1);
    if (fault == Fault::Burst7) port.setBurstSize(7);
    if (fault == Fault::Burst4096) port.setBurstSize(4096);
    tool.link.liveCycle = [this] {
      frameMarksGood = frameMarksGood && tool.frame.markGood();
      tool.liveCycle.calcul();
      ++framesSeen;
    };
    tool.link.calibrationCycle = [this] {
      frameMarksGood = frameMarksGood && tool.frame.markGood();
      tool.calibrationCycle.calcul();
      ++framesSeen;
    };
  }
  // Empty, so a Rig can be built directly inside the one matrix test, a new one for each cell,
  // without being run as a test itself.
  void TestBody() override {}

  using LiveStream::framesSeen;
  using LiveStream::startStream;
  using LiveStream::task;
  using LiveStream::waitFrames;
  using ServiceTools::f;
  using SimFixture::dialogs;
  using SimFixture::ecu;
  using SimFixture::files;
  using SimFixture::loop;
  using SimFixture::port;
  using SimFixture::tool;

  // The ECU the fault acts on and whose memory is checked: the bare simulator with NoProgram,
  // otherwise the fixture's ECU.
  ecusim::EcuSimulator& target() { return fault == Fault::NoProgram ? bare : ecu; }

  // The fault strikes now; a burst size was set from the start.
  void strike() {
    ecusim::EcuFaults& x = target().faults;
    switch (fault) {
      case Fault::Cable1s:
        target().pullCable(1000 * kMs);
        break;
      case Fault::Cable3s:
        target().pullCable(3000 * kMs);
        break;
      case Fault::CableGone:
        target().pullCable(kForGood);
        break;
      case Fault::BadMark:
        // Marks the next 30 frames as bad. For example, with 5 frames already sent, frames 6 to 35
        // go out with a bad mark.
        for (int n = 1; n <= 30; ++n) x.badMarkFrames.push_back(target().framesSent() + n);
        break;
      case Fault::StrayBytes:
        x.strayBytes = {0x55, 0xE1, 0xAA, 0x37, 0x02, 0xFB, 0x00};
        x.strayBeforeReplies = 2;
        break;
      case Fault::Truncated:
        x.truncatedReplies = 2;
        break;
      case Fault::DifferingCopies:
        x.differingCopies = true;
        break;
      case Fault::WrongWrite:
        // Table word 20 is the same word blockWrite changes, so a corrupted write shows up in the
        // memory comparison.
        x.corruptWrittenTableWord = 20;
        x.corruptStoredProgramByte = 12345;
        break;
      default:
        break;
    }
  }
  // The line and the ECU are sound again (a cable pulled for good stays out).
  void heal() {
    // Clearing the faults does not undo a pulled cable for CableGone, so that cable stays out for
    // kForGood. A burst size lives on the port, so it survives heal.
    if (fault == Fault::CableGone) return;
    target().faults = {};
  }
  bool healable() const { return fault != Fault::CableGone; }
  // Bursts only change how the bytes are handed over: the phase must succeed
  // outright.
  bool harmless() const {
    return fault == Fault::Burst1 || fault == Fault::Burst7 || fault == Fault::Burst4096;
  }

  // Runs `fn` as a click would; false when it was still waiting after `budget`.
  bool finishes(const std::function<void()>& fn, Nanos budget) {
    // The limit is absolute. For example, at now = 10 s with a 30 s budget, the loop gives up at
    // 40 s, and the SimStall it throws counts as not finished.
    loop.setTimeLimit(loop.now() + budget);
    bool done = true;
    try {
      loop.run(fn);
    } catch (const platform::sim::SimStall&) {
      done = false;
    }
    loop.setTimeLimit(loop.now() + kForGood);  // the rest of the cell has no budget
    return done;
  }

  // The unloaded half counts as done when no task runs, the next task code is the loaded petrol
  // step, and Command61 is disabled. calibrationStream waits for this before it switches the load
  // on.
  bool unloadedHalfDone() {
    return task() == task::kNone && tool.shared.NextTaskCode == task::kLoadedPetrol &&
           !f.Command61.enabled();
  }
  bool statusGreen() {
    return f.Text1[0].foreColor() == form::Color::palette(form::palette::kGreen);
  }
  // The readings of the data page and of the calibration screen.
  bool valuesGrey() {
    const form::Color grey = form::Color::palette(form::palette::kGrey);
    return f.Text6[3].foreColor() == grey && f.Text21[0].foreColor() == grey;
  }
  // Compares both of the target's memory blocks with the given snapshots, element by element.
  bool memoryIs(const std::array<std::uint8_t, 81>& config,
                const std::array<std::uint16_t, 42>& table) {
    return target().config == config && target().table == table;
  }

  const Fault fault;
  // Built for every Rig but attached to the port only with NoProgram.
  ecusim::EcuSimulator bare{ecusim::StartWith::NoProgram};
  // Set by the cycle hooks; streamFaults checks it once the fault has run.
  bool frameMarksGood = true;
};

// Phases on a stream: the fault strikes after two good frames; while the
// link is lost (past the watchdog's 2 s) the status box and values must not
// look current; after it, frames must flow again.
void streamFaults(Rig& r, Verdict& v, const std::function<bool()>& stillRunning) {
  // table is not const because ownWordsKept copies the four gain and offset words from the ECU
  // while calibration runs. Those are the only changes that are excused.
  const auto config = r.target().config;
  auto table = r.target().table;
  // The automatic calibration sets the gain and offset words as it runs.
  auto ownWordsKept = [&] {
    if (r.tool.linkState.CommMode == frames::kModeCalibration)
      for (int w : {ecusim::kGainWord[0], ecusim::kGainWord[1], ecusim::kOffsetWord[0],
                    ecusim::kOffsetWord[1]})
        table[w] = r.target().table[w];
  };
  r.strike();
  // Only these faults outlast the 2 s watchdog. A 1 s cable pull is over before then, so no grey
  // check is made for it.
  const bool longOutage =
      r.fault == Fault::Cable3s || r.fault == Fault::CableGone || r.fault == Fault::BadMark;
  if (longOutage) {
    r.loop.runForMs(2600);
    v.check(!r.statusGreen(), "status box green while the link is lost");
    v.check(r.valuesGrey(), "values not grey while the link is lost");
  }
  // For Cable3s, 2600 + 3500 = 6100 ms have passed by now, well past the 3000 ms the cable is out.
  r.loop.runForMs(3500);
  v.check(r.frameMarksGood, "a frame with a bad mark reached the cycle");
  ownWordsKept();
  v.check(r.memoryIs(config, table), "ECU memory changed");
  if (!r.healable()) {
    // The cable stays out, so after ten more seconds nothing may look current.
    r.loop.runForMs(10'000);
    v.check(!r.statusGreen() && r.valuesGrey(), "values shown as current with the cable out");
    return;
  }
  r.heal();
  // Gives the link 4.5 s to recover; frames are then counted over one more second and must have
  // grown.
  r.loop.runForMs(4500);
  const int before = r.framesSeen;
  r.loop.runForMs(1000);
  v.check(r.framesSeen > before && r.statusGreen(), "the stream did not resume");
  v.check(!r.valuesGrey(), "values still grey after the link returned");
  v.check(stillRunning(), "the phase did not go on after the fault");
}

Verdict liveStream(Rig& r) {
  if (r.fault == Fault::DifferingCopies) return notApplicable("a stream sends each frame once");
  if (r.fault == Fault::WrongWrite) return notApplicable("nothing is written");
  Verdict v;
  // The stream is requested on the link itself. For 5 s no frame may reach a cycle, and the status
  // box must not turn green.
  if (r.fault == Fault::NoProgram) {
    r.tool.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
    r.loop.runForMs(5000);
    v.check(r.framesSeen == 0 && !r.statusGreen(), "values shown from an ECU without a program");
    v.check(r.tool.linkState.EcuWithoutProgram == 1, "the missing program was not recognised");
    return v;
  }
  // Two good frames within 2 s are required before the fault strikes; otherwise the cell stops
  // here.
  v.check(r.finishes(
              [&] {
                r.startStream();
                r.waitFrames(2);
              },
              2000 * kMs),
          "stream never came");
  if (!v.held()) return v;
  streamFaults(r, v, [] { return true; });
  return v;
}

// The automatic calibration on a quiet car, run to `phase` before the fault;
// a phase of the loaded half after the whole unloaded half, with the load on.
Verdict calibrationStream(Rig& r, float phase) {
  // Any of the four loaded phases first needs the whole unloaded half and then the load switch.
  const bool loaded = phase == task::kLoadedPetrol || phase == task::kLoadedPrepare ||
                      phase == task::kLoadedPass || phase == task::kLoadedSwitch;
  if (r.fault == Fault::DifferingCopies) return notApplicable("a stream sends each frame once");
  if (r.fault == Fault::WrongWrite) return notApplicable("nothing is written to memory");
  if (r.fault == Fault::NoProgram)
    return notApplicable("without a program the calibration screen cannot be opened");
  // No noise and no trim time keep the simulated engine steady, so every phase can be reached in
  // the 400 s budget.
  ecusim::EngineSettings car;
  car.noise = 0;
  car.trimSeconds = 0;
  r.ecu.engine.emplace(car);
  r.f.Command9.setVisible(true);
  Verdict v;
  const bool reached = r.finishes(
      [&] {
        r.f.Command9.click();
        r.waitFrames(30);
        r.f.Command60.click();
        if (loaded) {
          // Waits one frame at a time, for at most 1000 frames, until the unloaded half is done;
          // then it switches the load on and starts the second half.
          for (int i = 0; i < 1000 && !r.unloadedHalfDone(); ++i) r.waitFrames(1);
          r.ecu.engine->settings.loadSwitch = true;
          r.waitFrames(20);
          r.f.Command60.click();
        }
        for (int i = 0; i < 1000 && r.task() != phase; ++i) r.waitFrames(1);
      },
      400'000 * kMs);
  v.check(reached && r.task() == phase, "the phase was not reached");
  if (!v.held()) return v;
  // The phase counts as still running while the link stays in calibration mode.
  streamFaults(r, v, [&] { return r.tool.linkState.CommMode == frames::kModeCalibration; });
  return v;
}

// The working copies of both blocks.
struct Copies {
  // Doubles, so the tool's working copies can be compared with the ECU's byte and word blocks
  // through copiesOf.
  std::array<double, 81> config;
  std::array<double, 42> table;
  bool operator==(const Copies&) const = default;
};
Copies workingCopies(Rig& r) {
  return {r.tool.configState.ConfigBlock, r.tool.shared.DataTable};
}
Copies copiesOf(const std::array<std::uint8_t, 81>& config,
                const std::array<std::uint16_t, 42>& table) {
  Copies c{};
  std::copy(config.begin(), config.end(), c.config.begin());
  std::copy(table.begin(), table.end(), c.table.begin());
  return c;
}

// A failed transfer ends on the prompt with its close button; closing it
// gives the main window back.
void expectFailureShown(Rig& r, Verdict& v) {
  const form::Form2& p = r.tool.forms.form2;
  // "M39" is the text programUpdate treats as a shown success, so a failure prompt must show
  // something else.
  v.check(p.visible() && p.Command4.visible() && p.Label1.text() != "M39",
          "failure not shown on the prompt");
  // Closing the prompt with Command4 must hand the main window back.
  r.loop.run([&] { r.tool.forms.form2.Command4.click(); });
  v.check(r.f.enabled(), "main window not usable after the failure");
}

constexpr Nanos kTransferBudget = 30'000 * kMs;

Verdict blockRead(Rig& r) {
  if (r.fault == Fault::BadMark) return notApplicable("block replies carry no frame mark");
  if (r.fault == Fault::WrongWrite) return notApplicable("nothing is written");
  Verdict v;
  const auto config = r.target().config;
  const auto table = r.target().table;
  const Copies before = workingCopies(r);
  r.strike();
  TransferOutcome outcome{};
  v.check(r.finishes([&] { outcome = r.tool.transfers.ecuoku(); }, kTransferBudget),
          "read did not end in time");
  v.check(r.memoryIs(config, table), "ECU memory changed");
  // Bursts only change how bytes are handed over, so the read must succeed. A read that ends
  // otherwise must leave the working copies as they were before the fault.
  if (r.harmless()) v.check(outcome == TransferOutcome::Done, "failed under bursts");
  if (outcome == TransferOutcome::Done) {
    v.check(workingCopies(r) == copiesOf(config, table), "success with copies unlike the ECU");
  } else {
    v.check(workingCopies(r) == before, "a failed read changed the working copies");
    expectFailureShown(r, v);
  }
  // With the cable gone for good, a successful read could only come from stale data.
  if (!r.healable()) {
    v.check(outcome != TransferOutcome::Done, "success without an ECU");
    return v;
  }
  r.heal();
  // Six seconds after healing, the same read must succeed and match the ECU.
  r.loop.runForMs(6000);
  v.check(r.finishes([&] { outcome = r.tool.transfers.ecuoku(); }, kTransferBudget) &&
              outcome == TransferOutcome::Done && workingCopies(r) == copiesOf(config, table),
          "reading did not work again after the fault");
  return v;
}

Verdict blockWrite(Rig& r) {
  if (r.fault == Fault::BadMark) return notApplicable("block replies carry no frame mark");
  Verdict v;
  auto config = r.target().config;
  auto table = r.target().table;
  const auto configBefore = config;
  const auto tableBefore = table;
  // One config byte and table word 20 are changed, so a completed write can be told apart from the
  // old memory.
  config[5] = 77;
  table[20] = 300;
  const Copies wanted = copiesOf(config, table);
  r.tool.configState.ConfigBlock = wanted.config;
  r.tool.shared.DataTable = wanted.table;
  r.strike();
  TransferOutcome outcome{};
  v.check(r.finishes([&] { outcome = r.tool.transfers.ecuyaz(restore::Reason::Save); },
                     kTransferBudget),
          "write did not end in time");
  if (r.harmless()) v.check(outcome == TransferOutcome::Done, "failed under bursts");
  if (outcome == TransferOutcome::Done)
    v.check(r.memoryIs(config, table), "success shown for a write the ECU does not hold");
  else
    expectFailureShown(r, v);
  v.check(outcome != TransferOutcome::Done || r.memoryIs(config, table) ||
              r.memoryIs(configBefore, tableBefore),
          "ECU memory changed without a verified write");
  if (!r.healable()) {
    v.check(outcome != TransferOutcome::Done, "success without an ECU");
    return v;
  }
  r.heal();
  r.loop.runForMs(6000);
  r.tool.configState.ConfigBlock = wanted.config;
  r.tool.shared.DataTable = wanted.table;
  // The retry must both report Done and leave exactly the wanted blocks in the ECU.
  v.check(r.finishes([&] { outcome = r.tool.transfers.ecuyaz(restore::Reason::Save); },
                     kTransferBudget) &&
              outcome == TransferOutcome::Done && r.memoryIs(config, table),
          "writing did not work again after the fault");
  return v;
}

Verdict detection(Rig& r) {
  if (r.fault == Fault::BadMark) return notApplicable("the answer carries no frame mark");
  if (r.fault == Fault::DifferingCopies) return notApplicable("the answer comes once");
  if (r.fault == Fault::WrongWrite) return notApplicable("nothing is written");
  if (r.fault == Fault::NoProgram)
    return notApplicable("without a program the settings pages cannot be opened");
  r.tool.lang.InjectionTypeNames = {"SEQ", "GRP", "ALL"};
  r.target().engine.emplace();
  r.f.Command31.setVisible(true);
  Verdict v;
  // The vehicle page (Frame32) must open within the transfer budget before detection can be tried.
  v.check(r.finishes([&] { r.f.Command31.click(); }, kTransferBudget) && r.f.Frame32.visible(),
          "vehicle page did not open");
  if (!v.held()) return v;
  const auto values = r.tool.calibrationValues.DetectionValues;
  // Clears the result box, clicks Command69 and then Command30, and allows 3.1 s for the answer.
  auto detect = [&] {
    r.f.Text10[1].setText("");
    r.loop.run([&] { r.f.Command69.click(); });
    r.loop.run([&] { r.f.Command30.click(); });
    r.loop.runForMs(3100);
  };
  const auto config = r.target().config;
  const auto table = r.target().table;
  r.strike();
  detect();
  v.check(r.f.Command30.enabled(), "detection button left locked");
  v.check(r.memoryIs(config, table), "ECU memory changed");
  const bool found = r.f.Text10[1].text() == "1-3-4-2";
  if (r.harmless()) v.check(found, "failed under bursts");
  if (!found) {
    // A failed detection must leave the detection values untouched and show T108 or T109 in
    // Label19.
    v.check(r.tool.calibrationValues.DetectionValues == values,
            "a failed detection changed the values");
    v.check(r.f.Label19.text() == "T108" || r.f.Label19.text() == "T109",
            "a failed detection was not reported");
  }
  if (!r.healable()) {
    v.check(!found, "a result without an ECU");
    return v;
  }
  r.heal();
  r.loop.runForMs(6000);
  // Command33 is clicked before the second detection.
  r.loop.run([&] { r.f.Command33.click(); });
  detect();
  v.check(r.f.Text10[1].text() == "1-3-4-2", "detection did not work again after the fault");
  return v;
}

// ECU reset with a good program file; the fault strikes when `when` first holds.
Verdict programUpdate(Rig& r, const std::function<bool(Rig&)>& when) {
  if (r.fault == Fault::BadMark) return notApplicable("the update's exchange has no frame mark");
  if (r.fault == Fault::DifferingCopies) return notApplicable("the program is read back once");
  Verdict v;
  r.tool.app.PortFound = 1;
  const auto file = r.files.systemFilesDir / "TIP4" / "test.vk3m";
  writeProgramFile(file);
  r.target().config[79] = 15;
  r.target().table[14] = 2;
  bool struck = false;
  // Checks the condition every 10 ms of simulated time, strikes the first time it holds, and then
  // stops scheduling itself.
  std::function<void()> watch = [&] {
    if (!struck && when(r)) {
      struck = true;
      r.strike();
    }
    if (!struck) r.loop.scheduleIn(10 * kMs, watch);
  };
  r.loop.scheduleIn(0, watch);
  auto update = [&] {
    // Each call queues the file path as the next file-dialog answer, so the retry after healing
    // gets its own answer.
    r.dialogs.fileAnswers.push_back(file.string());
    return r.finishes([&] { r.f.Command20.click(); }, 300'000 * kMs);
  };
  const bool ended = update();
  v.check(ended, "the update did not end in time");
  const form::Form2& p = r.tool.forms.form2;
  const bool shownDone = p.Label1.text() == "M39";
  // Installed means the ECU holds a committed program whose bytes equal programBytes(); a shown
  // success requires this.
  const bool installed =
      r.target().program().installed() && r.target().program().bytes() == programBytes();
  v.check(!shownDone || installed, "success shown for a program the ECU does not hold");
  if (r.harmless()) v.check(shownDone, "failed under bursts");
  if (r.fault == Fault::WrongWrite)
    v.check(!shownDone && !r.target().program().installed(), "a wrong program was committed");
  if (!shownDone) v.check(p.Command4.visible(), "failure not shown on the prompt");
  if (p.visible()) r.loop.run([&] { r.tool.forms.form2.Command4.click(); });
  // A dump still active or reception still paused after the prompt closes means the port was left
  // held.
  v.check(r.tool.linkState.DumpActive == 0 && r.tool.linkState.ReceivePaused == 0,
          "the port was left held");
  if (!r.healable()) {
    v.check(!shownDone, "success without an ECU");
    return v;
  }
  r.heal();
  // Waits 130 s after healing and reopens the port if the update left it closed.
  r.loop.runForMs(130'000);
  if (!r.port.isOpen()) r.port.open();
  v.check(update() && r.tool.forms.form2.Label1.text() == "M39" &&
              r.target().program().installed() && r.target().program().bytes() == programBytes(),
          "the update did not work again after the fault");
  return v;
}

Verdict programSend(Rig& r) {
  return programUpdate(r, [](Rig& x) {
    // Strikes during sending, once the prompt shows T201 and the progress bar has reached 10.
    return x.tool.forms.form2.Label1.text().starts_with("T201") &&
           x.tool.forms.form2.ProgressBar1.value() >= 10;
  });
}

Verdict programReadBack(Rig& r) {
  if (r.fault == Fault::WrongWrite)
    return notApplicable("a wrongly stored program is a fault of the send phase");
  // Strikes as soon as the read-back dump starts.
  return programUpdate(r, [](Rig& x) { return x.tool.linkState.DumpActive == 1; });
}

// Between the comparison and the commit: the read-back is whole and agrees,
// E9 E9 E9 is 2 s away.
Verdict programCommit(Rig& r) {
  if (r.fault == Fault::WrongWrite)
    return notApplicable("a wrongly stored program never reaches the commit");
  return programUpdate(r, [](Rig& x) {
    const LinkState& s = x.tool.linkState;
    // Strikes once the whole read-back has arrived and the prompt shows T202, before the commit is
    // sent.
    return x.tool.forms.form2.Label1.text().starts_with("T202") && s.DumpActive == 0 &&
           s.DumpReceived == ecu_link::Link::kReadBackBytes;
  });
}

// The search over the ports with the ECU on COM3 and two ports without a
// device before it.
Verdict discovery(Rig& r) {
  if (r.fault == Fault::DifferingCopies) return notApplicable("no block is read");
  if (r.fault == Fault::WrongWrite) return notApplicable("nothing is written");
  r.port.close();
  // Ports 1 to 18 are all absent except 1 to 3, and the ECU hangs on port 3, so ports 1 and 2 must
  // be tried and rejected first.
  for (int n = 1; n <= 18; ++n) r.port.setPresence(n, PortPresence::Absent);
  for (int n = 1; n <= 3; ++n) r.port.setPresence(n, PortPresence::Present);
  r.port.attach(3, r.target());
  r.tool.app.PortFound = 0;
  r.tool.load();
  r.strike();
  Verdict v;
  // Command3 starts the search, which gets 9 s under the fault.
  r.loop.runForMs(9000, [&] { r.f.Command3.click(); });
  const bool found = r.tool.app.PortFound == 1;
  if (r.harmless()) v.check(found, "not found under bursts");
  v.check(!found || r.port.portNumber() == 3, "found on a port without the ECU");
  v.check(found || !r.statusGreen(), "status green without an ECU");
  if (r.fault == Fault::NoProgram)
    v.check(found && r.tool.linkState.EcuWithoutProgram == 1, "the ECU without a program was lost");
  if (!r.healable()) {
    v.check(!found, "found without an ECU");
    return v;
  }
  r.heal();
  // After healing, 16 s later, the ECU must be known on port 3 again.
  r.loop.runForMs(16'000);
  v.check(r.tool.app.PortFound == 1 && r.port.portNumber() == 3,
          "the ECU was not found after the fault");
  return v;
}

struct Phase {
  const char* name;
  std::function<Verdict(Rig&)> run;
};

std::function<Verdict(Rig&)> calibrationPhase(float phase) {
  // Captures phase by value because the function is stored in the phases table and runs long after
  // this call returns.
  return [phase](Rig& r) { return calibrationStream(r, phase); };
}

}  // namespace

// Runs 16 phases × 12 faults = 192 cells, each with a new Rig. Every cell is run even after a
// failure, and the whole table is printed at the end.
TEST(FaultMatrix, EveryPhaseHoldsUnderEveryFault) {
  const Phase phases[] = {
      {"live stream", liveStream},
      {"calibration: unloaded petrol", calibrationPhase(task::kUnloadedPetrol)},
      {"calibration: unloaded preparation", calibrationPhase(task::kUnloadedPrepare)},
      {"calibration: unloaded gas pass", calibrationPhase(task::kUnloadedPass)},
      {"calibration: unloaded switch", calibrationPhase(task::kUnloadedSwitch)},
      {"calibration: loaded petrol", calibrationPhase(task::kLoadedPetrol)},
      {"calibration: loaded preparation", calibrationPhase(task::kLoadedPrepare)},
      {"calibration: loaded gas pass", calibrationPhase(task::kLoadedPass)},
      {"calibration: loaded switch", calibrationPhase(task::kLoadedSwitch)},
      {"block read", blockRead},
      {"block write", blockWrite},
      {"injection type detection", detection},
      {"program update: send", programSend},
      {"program update: read-back", programReadBack},
      {"program update: commit", programCommit},
      {"port discovery", discovery},
  };
  std::string table;
  int notHeld = 0;
  for (const Phase& phase : phases) {
    for (const FaultName& fault : kFaults) {
      Rig rig(fault.fault);
      const Verdict v = phase.run(rig);
      // The reason is the not-applicable explanation, or else the broken properties joined with ";
      // ".
      std::string reason = v.applies ? "" : v.why;
      for (const std::string& b : v.broken) reason += (reason.empty() ? "" : "; ") + b;
      const char* result = !v.applies ? "n/a" : v.held() ? "held" : "NOT HELD";
      table += std::string(phase.name) + " | " + fault.name + " | " + result +
               (reason.empty() ? "" : " | " + reason) + "\n";
      if (v.applies && !v.held()) {
        ++notHeld;
        ADD_FAILURE() << phase.name << " / " << fault.name << ": " << reason;
      }
    }
  }
  std::printf("phase | fault | result | reason\n%s", table.c_str());
  EXPECT_EQ(notHeld, 0);
}
