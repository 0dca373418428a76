/*
 * Drives the restore page. Opening fills the restore-point list and the two comparison combos.
 * COMPARE loads two sources as blocks and lists their differences. RESTORE asks for confirmation,
 * then writes the chosen point through the calibration file page. sources_ always starts with the
 * ECU entry (empty path), then the restore points in points_ order, then the user folder's
 * calibration files, so a combo index is directly an index into sources_. The open, restore and
 * compare handlers run inside busy_.run; the exit handler does not.
 */
#include "pages/restore_page.h"

#include <algorithm>
#include <variant>

#include "common/codepage.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "config/user_folders.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "pages/difference_report.h"

namespace pages {

namespace fs = std::filesystem;

namespace {

// The calibration files of the user folder, as "level1\level2\name.clb",
// the restore points left out.
std::vector<std::pair<fs::path, std::string>> calibrationFiles(const fs::path& root) {
  std::vector<std::pair<fs::path, std::string>> out;
  std::error_code ec;
  // The walk stops at the first error and keeps what it found so far; an unreadable root gives an
  // empty list.
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A restore-point folder at any depth is skipped and not entered, so its files never show as
    // user files.
    if (it->path().filename() == restore::kFolderName) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec) || !user_folders::hasExtension(it->path().filename().string()))
      continue;
    std::string shown;
    // Joins the parts of the relative path with '/', e.g. root/a/b/x.clb gives "a/b/x.clb".
    for (const fs::path& part : fs::relative(it->path(), root, ec))
      shown += (shown.empty() ? "" : "/") + part.string();
    out.emplace_back(it->path(), shown);
  }
  // Sorted by the shown text, so the combos list files in byte order of their relative paths.
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

}  // namespace

RestorePage::RestorePage(RestorePageDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  f.CommandRestorePoints.onClick = [this] { busy_.run([this] { open(); }); };
  f.CommandRestore.onClick = [this] { busy_.run([this] { restoreChosen(); }); };
  f.CommandCompare.onClick = [this] { busy_.run([this] { compare(); }); };
  f.CommandRestoreExit.onClick = [this] { leave(); };
  // A report belongs to the two sources it compared: another choice clears it.
  for (form::ComboBox* box : {&f.ComboCompareA, &f.ComboCompareB})
    box->onClick = [this] { d_.forms.form1.ListDifferences.clearItems(); };
}

void RestorePage::showCaptions() {
  form::Form1& f = d_.forms.form1;
  const std::pair<form::Control*, int> captions[] = {
      {&f.CommandRestorePoints, msg::kRestoreCaption},
      {&f.FrameRestore, msg::kRestoreCaption},
      {&f.CommandRestore, msg::kRestoreButton},
      {&f.CommandCompare, msg::kCompareButton}};
  for (const auto& [control, entry] : captions) {
    // Without a language file the design captions stay.
    const std::string& text = d_.lang.message(entry);
    if (!text.empty()) control->setText(text);
  }
  // ÇIKIŞ as the file page's exit has it in this language.
  f.CommandRestoreExit.setText(f.Command27.text());
  f.CommandRestoreExit.setFont(f.Command27.font());
  // The lists take the language's character set, as the file page's boxes do.
  for (form::Control* c : std::initializer_list<form::Control*>{
           &f.ListRestorePoints, &f.ComboCompareA, &f.ComboCompareB, &f.ListDifferences,
           &f.LabelRestoreStatus, &f.FrameRestore})
    c->setFont(f.Combo1.font());
}

void RestorePage::open() {
  form::Form1& f = d_.forms.form1;
  showCaptions();
  form::menukapat(f, d_.loop);
  form::altkapat(f);
  // An earlier report and status text are cleared, since the lists are rebuilt next.
  f.ListDifferences.clearItems();
  f.LabelRestoreStatus.setText("");
  fillLists();
  f.FrameRestore.setVisible(true);
}

void RestorePage::fillLists() {
  form::Form1& f = d_.forms.form1;
  // The charset of Combo1's font is used to convert file names from UTF-8, matching the font that
  // showCaptions puts on the lists.
  const int charset = f.Combo1.font().charset;
  // points_ is replaced on every fill; its order gives both the list rows and sources_ entries
  // 1..N.
  points_ = restore::list(d_.transfers.restoreFolder());
  sources_.clear();
  // Entry 0 is the ECU as last read, marked by its empty path.
  sources_.push_back({{}, d_.lang.message(msg::kSourceEcu)});
  f.ListRestorePoints.clearItems();
  for (const restore::Point& p : points_) {
    const std::string text = pointText(d_.lang, p.name);
    f.ListRestorePoints.addItem(text);
    sources_.push_back({p.file, text});
  }
  for (const auto& [file, shown] : calibrationFiles(d_.files.userFilesDir))
    sources_.push_back({file, lang::fromUtf8(shown, charset)});
  for (form::ComboBox* box : {&f.ComboCompareA, &f.ComboCompareB}) {
    box->clearItems();
    for (const Source& s : sources_) box->addItem(s.text);
  }
  // Defaults: the first point is selected, A is the first point or file when one exists, and B is
  // the ECU. With no points and no files, both combos are on the ECU.
  if (!points_.empty()) f.ListRestorePoints.setListIndex(0);
  f.ComboCompareA.setListIndex(sources_.size() > 1 ? 1 : 0);
  f.ComboCompareB.setListIndex(0);
}

// The ECU entry returns the last-read blocks and warns first when nothing has been read. A file
// that fails to read is warned about under its shown name and gives nullopt.
std::optional<restore::Blocks> RestorePage::blocksOf(const Source& s) {
  if (s.file.empty()) {
    if (!d_.transfers.ecuHolds()) warn(d_.lang.message(msg::kEcuNotRead));
    return d_.transfers.ecuHolds();
  }
  auto result = calibration_file::readFile(s.file);
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    warn(fileProblemText(d_.lang, *problem, s.text, FileUse::ToCompare));
    return std::nullopt;
  }
  const auto& contents = std::get<calibration_file::Contents>(result);
  return restore::Blocks{contents.table, contents.block};
}

void RestorePage::compare() {
  form::Form1& f = d_.forms.form1;
  const int a = f.ComboCompareA.listIndex(), b = f.ComboCompareB.listIndex();
  const int count = static_cast<int>(sources_.size());
  // A combo with nothing selected gives -1; the upper bound also rejects an index past sources_.
  if (a < 0 || b < 0 || a >= count || b >= count) {
    warn(d_.lang.message(msg::kChooseSource));
    return;
  }
  const auto blocksA = blocksOf(sources_[static_cast<std::size_t>(a)]);
  // Each load reports its own failure, so returning here gives one warning; B is not loaded when A
  // fails.
  if (!blocksA) return;
  const auto blocksB = blocksOf(sources_[static_cast<std::size_t>(b)]);
  if (!blocksB) return;
  // Cleared only after both loads succeed, so a failed load leaves the list as it was.
  f.ListDifferences.clearItems();
  const std::vector<std::string> lines = differenceReport(f, d_.lang, *blocksA, *blocksB);
  for (const std::string& line : lines) f.ListDifferences.addItem(line);
  // An empty report gets one no-differences line, so a finished comparison never leaves the list
  // blank.
  if (lines.empty()) f.ListDifferences.addItem(d_.lang.message(msg::kNoDifferences));
}

void RestorePage::restoreChosen() {
  form::Form1& f = d_.forms.form1;
  const int i = f.ListRestorePoints.listIndex();
  if (i < 0 || i >= static_cast<int>(points_.size())) {
    warn(d_.lang.message(msg::kChooseSource));
    return;
  }
  if (!confirmRestore(points_[static_cast<std::size_t>(i)])) return;
  // Only after a successful write are the status set and the lists refilled, so they follow the
  // restore folder as it now stands.
  if (restore(points_[static_cast<std::size_t>(i)].file)) {
    f.LabelRestoreStatus.setText(d_.lang.message(msg::kCompleted));
    fillLists();
  }
}

// The file is read and checked before benzkontrol, so a damaged point is reported without that
// check. Only a write ending in TransferOutcome::Done counts as success.
bool RestorePage::restore(const fs::path& point) {
  auto result = calibration_file::readFile(point);
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    warn(fileProblemText(d_.lang, *problem, point.filename().string()));
    return false;
  }
  if (!d_.shell.benzkontrol()) return false;
  return d_.filesPage.writeContents(std::get<calibration_file::Contents>(result),
                                    restore::Reason::Restore) == TransferOutcome::Done;
}

// Writing the ECU is the fitter's decision: the question names the point and
// what it changes against the ECU as last read.
bool RestorePage::confirmRestore(const restore::Point& point) {
  form::Form1& f = d_.forms.form1;
  std::string text = d_.lang.message(msg::kRestoreAsk) + "\n" + pointText(d_.lang, point.name);
  const auto& ecu = d_.transfers.ecuHolds();
  // The point is read here only for the difference lines; if it fails to read they are left out,
  // and restore() reports the problem after confirmation.
  FieldReader reader(point.file);
  const auto read = calibration_file::read(reader);
  if (!ecu) {
    text += "\n" + d_.lang.message(msg::kEcuNotRead);
  } else if (const auto* c = std::get_if<calibration_file::Contents>(&read)) {
    const auto lines = differenceReport(f, d_.lang, *ecu, {c->table, c->block});
    // Adds one line after the point's name: the no-differences message, or an empty line that
    // separates the name from the difference lines.
    text += "\n" + (lines.empty() ? d_.lang.message(msg::kNoDifferences) : "");
    for (const std::string& line : lines) text += "\n" + line;
  }
  // Any result other than Ok declines the restore.
  return d_.dialogs.messageBox({text, " TAVREN ", platform::MessageButtons::OkCancel,
                                platform::MessageIcon::Warning, f.Combo1.font().charset}) ==
         platform::MessageResult::Ok;
}

void RestorePage::leave() {
  form::Form1& f = d_.forms.form1;
  form::menuac(f, d_.loop);
  f.FrameRestore.setVisible(false);
  form::altkapat(f);
  // Shows again the page buttons of the current menu group: MenuGroup 1..5 maps to
  // pageButtonGroups index 0..4, and any other value shows none.
  const int group = d_.app.MenuGroup;
  const auto groups = form::pageButtonGroups(f);
  if (group >= 1 && group <= 5)
    for (form::CommandButton* b : groups[static_cast<std::size_t>(group - 1)]) b->setVisible(true);
}

void RestorePage::warn(const std::string& text) {
  // The text is padded with a space on each side and shown in the language's charset.
  d_.dialogs.messageBox({" " + text + " ", " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, d_.forms.form1.Combo1.font().charset});
}

}  // namespace pages
