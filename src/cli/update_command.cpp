#include "cli/commands.h"
#include "form/form.h"
#include "lang/messages.h"
#include "tools/program_update.h"

namespace cli {

namespace {

using Outcome = tools::ProgramUpdate::Outcome;

ExitStatus statusOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Verified:
      return ExitStatus::Done;
    case Outcome::NoEcu:
      return ExitStatus::NoEcu;
    case Outcome::BadFile:
      return ExitStatus::BadFile;
    case Outcome::ReadBackDiffers:
    case Outcome::NotConfirmed:
      return ExitStatus::VerifyFailed;
    case Outcome::NotKept:
    case Outcome::ScratchUnusable:
      return ExitStatus::NotKept;
    case Outcome::Declined:
    case Outcome::NotOffered:
    case Outcome::NoAnswer:
    case Outcome::LinkFailed:
      break;
  }
  return ExitStatus::LinkFailed;
}

// The prompt window's text, its detail lines (what state the ECU is in, what
// to do) and its bar, one line on standard error per change.
class PromptEcho {
 public:
  PromptEcho(Session& session, std::ostream& err) : prompt_(session.tool().forms.form2) {
    const int charset = session.tool().forms.form1.Command1.font().charset;
    id_ = prompt_.addObserver([this, &err, charset](form::Control& c, form::Property p) {
      const bool text = &c == &prompt_.Label1 && p == form::Property::Text;
      const bool bar = &c == &prompt_.ProgressBar1 && p == form::Property::Value;
      const bool detail =
          (&c == &prompt_.Label2[0] || &c == &prompt_.Label2[1]) && p == form::Property::Text;
      if (detail && !c.text().empty()) err << terminalText(c.text(), charset) << '\n' << std::flush;
      if (!text && !bar) return;
      err << terminalText(prompt_.Label1.text(), charset);
      if (bar) err << ' ' << prompt_.ProgressBar1.value() << '/' << prompt_.ProgressBar1.max();
      err << '\n' << std::flush;
    });
  }
  ~PromptEcho() { prompt_.removeObserver(id_); }
  PromptEcho(const PromptEcho&) = delete;
  PromptEcho& operator=(const PromptEcho&) = delete;

 private:
  form::Form2& prompt_;
  int id_ = 0;
};

}  // namespace

ExitStatus update(Session& session, const Options& options, std::ostream& out, std::ostream& err) {
  Tool& tool = session.tool();
  // The whole file is checked before the port is even opened.
  const tools::ProgramFile program = tools::loadProgramFile(options.file);
  if (program.problem != tools::ProgramFile::Problem::None) {
    err << terminalText(tools::programFileProblem(tool.lang, program, options.file),
                        tool.forms.form1.Command1.font().charset)
        << '\n'
        << std::flush;
    return ExitStatus::BadFile;
  }
  // An ECU without a program is found too: the update is what it needs.
  if (!session.discover()) {
    session.say(msg::kNoEcuFound);
    return ExitStatus::NoEcu;
  }

  // Only the petrol check waits for the fitter; the update itself runs
  // paced to its end however long it takes.
  bool notReady = false;
  tool.programUpdate.petrolCheck = [&session, &notReady] {
    bool done = false;
    notReady = session.timedOutDuring([&] { done = session.tool().shell.benzkontrol(); });
    return done;
  };
  std::optional<Outcome> outcome;
  const Connection ended =
      tool.programUpdate.finished.connect([&outcome](Outcome o) { outcome = o; });
  // Typing the command is the fitter's yes to "the program will be erased";
  // a question about what the tool found (a file that may not fit) is not.
  session.dialogs().answeredByCommand(tool.lang.message(msg::kUpdateConfirm));
  {
    const PromptEcho echo(session, err);
    tool.forms.form1.Command20.click();
  }
  if (notReady) {
    session.say(msg::kNotReadyInTime);
    return ExitStatus::NotReady;
  }
  const ExitStatus status = outcome ? statusOf(*outcome) : ExitStatus::LinkFailed;
  if (status == ExitStatus::Done) out << "verified\n" << std::flush;
  return status;
}

}  // namespace cli
