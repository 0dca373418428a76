/*
 * Runs the calibration-file page of Form1. Four combo boxes choose a three-level folder path under
 * the user files folder and a file name. From them the page saves the working setting to a file
 * and writes it to the ECU, loads a file and writes it to the ECU, or fills the setting with the
 * factory defaults for the cylinder mask and then opens for saving. The constructor wires the
 * buttons and boxes, most actions through busy_. The config block, data table and values are
 * shared with other pages, and the chosen path and name persist in d_.state. Box texts are in the
 * charset of Combo1's font and are converted to UTF-8 for the file system and back for display.
 */
#include "pages/calibration_file_page.h"

#include "pages/ecu_read.h"

#include <array>
#include <variant>

#include "common/codepage.h"
#include "common/numeric.h"
#include "common/text_file.h"
#include "config/calibration_file.h"
#include "config/config_codecs.h"
#include "config/default_file.h"
#include "config/user_folders.h"
#include "form/menu_routines.h"
#include "lang/messages.h"

namespace pages {

namespace fs = std::filesystem;

namespace {

// The settings decoders in the order the factory defaults show them.
using Decoder = void (SectionDecoders::*)();
// Called in this order by factoryDefaults through member pointers, after tkonvert.
constexpr std::array<Decoder, 20> kDefaultDecoders{
    &SectionDecoders::tipin,   &SectionDecoders::tipout,    &SectionDecoders::watertemp,
    &SectionDecoders::gecrpm,  &SectionDecoders::overdelay, &SectionDecoders::mingas,
    &SectionDecoders::sevye,   &SectionDecoders::sivicik,   &SectionDecoders::gazbat,
    &SectionDecoders::benzbat, &SectionDecoders::injhold,   &SectionDecoders::injduty,
    &SectionDecoders::frekans, &SectionDecoders::injdelay,  &SectionDecoders::dabilpals,
    &SectionDecoders::akis,    &SectionDecoders::gazolu,    &SectionDecoders::idlertn,
    &SectionDecoders::coldcor, &SectionDecoders::isit};

int problemMessage(FileProblem::Kind kind) {
  // In the order of the kinds.
  constexpr std::array<int, 10> kEntries{
      msg::kFileNotFound, msg::kFileTooShort,        msg::kNotANumber, msg::kNotAWord,
      msg::kNotAByte,     msg::kNotACalibrationFile, msg::kNoLastPair, msg::kIndexOutside,
      msg::kFileTooLarge, msg::kTextAfterLastValue};
  // The kind's enum value is the index, so these entries must stay in the order of
  // FileProblem::Kind.
  return kEntries[static_cast<std::size_t>(kind)];
}

}  // namespace

CalibrationFilePage::CalibrationFilePage(CalibrationFilePageDeps deps) : d_(deps) {
  form::Form1& f = d_.forms.form1;
  // Leaving, below, is the one button not run through busy_.
  f.Command7.onClick = [this] { busy_.run([this] { programFromFile(); }); };
  f.Command48.onClick = [this] { busy_.run([this] { saveEcuSetting(); }); };
  f.Command24.onClick = [this] { busy_.run([this] { factoryDefaults(); }); };
  // A new first folder makes the lists of the lower boxes stale, so they are emptied.
  f.Combo1.onClick = [this] {
    form::Form1& f = d_.forms.form1;
    for (form::ComboBox* box : {&f.Combo2, &f.Combo10, &f.Combo3}) box->clearItems();
  };
  // Each lower list is filled only when dropped down, from the folders chosen above it.
  f.Combo2.onDropDown = [this] { listLevel2(); };
  f.Combo10.onDropDown = [this] { listLevel3(); };
  f.Combo3.onDropDown = [this] { listNames(); };
  f.Command25.onClick = [this] { busy_.run([this] { save(); }); };
  f.Command26.onClick = [this] { busy_.run([this] { load(); }); };
  f.Command27.onClick = [this] { leave(); };
}

// --- Opening ---

void CalibrationFilePage::dosyaac() {
  form::Form1& f = d_.forms.form1;
  // Label7 is the status line; an earlier message is cleared.
  f.Label7.setText("");
  for (form::Control* c :
       std::initializer_list<form::Control*>{&f.Command6, &f.Command7, &f.Command48})
    c->setVisible(false);
  f.Frame2.setVisible(true);
  const CalibrationFileState& s = d_.state;
  const std::pair<form::ComboBox*, const std::string*> boxes[] = {{&f.Combo1, &s.PathLevel1},
                                                                  {&f.Combo2, &s.PathLevel2},
                                                                  {&f.Combo10, &s.PathLevel3},
                                                                  {&f.Combo3, &s.CalFileName}};
  // The boxes show the last path and name from d_.state but hold no items; only Combo1 is listed
  // now, the others on drop-down.
  for (const auto& [box, text] : boxes) {
    box->clearItems();
    box->setText(*text);
  }
  listInto(f.Combo1, user_folders::folderNames(d_.files.userFilesDir));
}

void CalibrationFilePage::setButtons(bool save, bool load) {
  form::Form1& f = d_.forms.form1;
  f.Command25.setEnabled(save);
  f.Command26.setEnabled(load);
  // Leaving is always possible, whatever save and load allow.
  f.Command27.setEnabled(true);
}

void CalibrationFilePage::openForSaving(restore::Reason reason) {
  // saveReason_ is what save later passes to ecuyaz with the file's name.
  saveReason_ = reason;
  setButtons(true, false);
  dosyaac();
}

void CalibrationFilePage::programFromFile() {
  form::menukapat(d_.forms.form1, d_.loop);
  dosyaac();
  // Only loading is offered here.
  setButtons(false, true);
}

void CalibrationFilePage::saveEcuSetting() {
  // Saving what the ECU holds needs what it holds: no page without a read.
  if (!checkAndRead(d_.shell, d_.transfers)) return;
  // The ECU just read may be another car's: its name is not offered.
  d_.state.CalFileName.clear();
  saveReason_ = restore::Reason::Save;
  form::menukapat(d_.forms.form1, d_.loop);
  dosyaac();
  setButtons(true, false);
  d_.forms.form1.Picture6.setVisible(false);
}

void CalibrationFilePage::factoryDefaults() {
  if (!checkAndRead(d_.shell, d_.transfers)) return;
  form::Form1& f = d_.forms.form1;
  f.Command68[0].setVisible(false);
  f.Command68[1].setVisible(false);

  // The cylinder mask chooses the defaults file; an unknown mask stops before anything changes.
  const double mask = d_.config.ConfigBlock[config::CylinderMask];
  const std::optional<std::string> name = default_file::nameFor(mask);
  if (!name) {
    warn(d_.lang.message(msg::kUnknownCylinderMask) + " " + numeric::plainStr(mask) + "\n" +
         d_.lang.message(msg::kNothingWritten));
    return;
  }
  FieldReader reader(d_.files.systemFilesDir / *name);
  // The current block, table and values are handed to the reader.
  auto result = default_file::read(reader, {d_.config.ConfigBlock, d_.shared.DataTable, d_.values});
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    warnProblem(*problem, *name);
    return;
  }
  const default_file::Defaults& defaults = std::get<default_file::Defaults>(result);
  // The working copy changes only after a read without problem, so a bad defaults file leaves it
  // as it was.
  d_.config.ConfigBlock = defaults.block;
  d_.shared.DataTable = defaults.table;
  d_.values = defaults.values;
  // The block now differs from the ECU's: the next settings page reads again.
  d_.settings.ConfigLoaded = 0;
  // Defaults belong to no car: the last car's name would overwrite its file.
  d_.state.CalFileName.clear();

  // The decoders read the option flags, which must be those of the defaults.
  d_.decoders.tkonvert();
  for (Decoder decoder : kDefaultDecoders) (d_.decoders.*decoder)();

  f.Frame1.setVisible(false);
  form::menukapat(f, d_.loop);
  const auto groups = form::pageButtonGroups(f);
  // The second group of page buttons is hidden while the page is open.
  for (form::CommandButton* b : groups[1]) b->setVisible(false);
  f.Frame2.setVisible(true);
  // Reason::Factory goes with the file later written to the ECU.
  openForSaving(restore::Reason::Factory);
}

// --- Folder lists ---

void CalibrationFilePage::listInto(form::ComboBox& box, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The loop handles pending events between items, so a long list does not freeze the form.
    box.addItem(boxText(name));
    d_.loop.doEvents();
  }
}

void CalibrationFilePage::listLevel2() {
  form::Form1& f = d_.forms.form1;
  // All three lower boxes are emptied, because their lists depend on this folder.
  for (form::ComboBox* box : {&f.Combo2, &f.Combo10, &f.Combo3}) box->clearItems();
  d_.state.PathLevel1 = f.Combo1.text();
  if (const auto folder = existingFolder({fsName(d_.state.PathLevel1)}, 1))
    listInto(f.Combo2, user_folders::folderNames(*folder));
}

void CalibrationFilePage::listLevel3() {
  form::Form1& f = d_.forms.form1;
  f.Combo10.clearItems();
  f.Combo3.clearItems();
  d_.state.PathLevel2 = f.Combo2.text();
  const CalibrationFileState& s = d_.state;
  if (const auto folder = existingFolder({fsName(s.PathLevel1), fsName(s.PathLevel2)}, 2))
    listInto(f.Combo10, user_folders::folderNames(*folder));
}

void CalibrationFilePage::listNames() {
  form::Form1& f = d_.forms.form1;
  f.Combo3.clearItems();
  d_.state.PathLevel3 = f.Combo10.text();
  const CalibrationFileState& s = d_.state;
  if (const auto folder =
          existingFolder({fsName(s.PathLevel1), fsName(s.PathLevel2), fsName(s.PathLevel3)}, 3))
    listInto(f.Combo3, user_folders::calibrationNames(*folder));
}

std::optional<fs::path> CalibrationFilePage::existingFolder(const std::vector<std::string>& names,
                                                            int levels) const {
  fs::path folder = d_.files.userFilesDir;
  for (int i = 0; i < levels; ++i) {
    // A name that is no single name would list some other folder.
    if (!user_folders::usableName(names[i])) return std::nullopt;
    // The path is built from the entry as the folder names it, not as typed.
    const std::optional<std::string> entry = user_folders::existingEntry(folder, names[i]);
    if (!entry) return std::nullopt;
    folder /= *entry;
  }
  std::error_code ec;
  // The last entry may be a file rather than a folder.
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

// --- Names ---

std::string CalibrationFilePage::fsName(const std::string& text) const {
  // Combo1's font charset is used for every box's text.
  return lang::toUtf8(text, d_.forms.form1.Combo1.font().charset);
}

std::string CalibrationFilePage::boxText(const std::string& name) const {
  return lang::fromUtf8(name, d_.forms.form1.Combo1.font().charset);
}

bool CalibrationFilePage::namesGiven() {
  form::Form1& f = d_.forms.form1;
  const std::pair<form::ComboBox*, int> boxes[] = {{&f.Combo1, msg::kNoFolder1},
                                                   {&f.Combo2, msg::kNoFolder2},
                                                   {&f.Combo10, msg::kNoFolder4},
                                                   {&f.Combo3, msg::kNoFolder3}};
  for (const auto& [box, entry] : boxes) {
    // The boxes are checked top down; only the first empty one is reported.
    if (box->text().empty()) {
      warn(d_.lang.message(entry));
      return false;
    }
  }
  return true;
}

void CalibrationFilePage::takeNames() {
  form::Form1& f = d_.forms.form1;
  d_.state.PathLevel1 = f.Combo1.text();
  d_.state.PathLevel2 = f.Combo2.text();
  d_.state.PathLevel3 = f.Combo10.text();
  d_.state.CalFileName = f.Combo3.text();
}

std::optional<std::vector<std::string>> CalibrationFilePage::usableNames() {
  const CalibrationFileState& s = d_.state;
  std::vector<std::string> names;
  // All four names are checked, the file name too; the first unusable one is shown as typed and
  // stops the action.
  for (const std::string* text : {&s.PathLevel1, &s.PathLevel2, &s.PathLevel3, &s.CalFileName}) {
    names.push_back(fsName(*text));
    if (!user_folders::usableName(names.back())) {
      warn(d_.lang.message(msg::kNameNotUsable) + "\n" + *text + "\n" +
           d_.lang.message(msg::kNameRule) + "\n" + d_.lang.message(msg::kNothingWritten));
      return std::nullopt;
    }
  }
  return names;
}

std::string CalibrationFilePage::shownPath(const std::string& fileText) const {
  const CalibrationFileState& s = d_.state;
  // For messages only: the typed texts joined with backslashes.
  return s.PathLevel1 + "\\" + s.PathLevel2 + "\\" + s.PathLevel3 + "\\" + fileText;
}

// --- SAVE ---

std::optional<fs::path> CalibrationFilePage::makeFolders(const std::vector<std::string>& names) {
  fs::path folder = d_.files.userFilesDir;
  std::vector<fs::path> created;
  std::string shown;
  // Each level reuses the folder's own entry when one matches, else it is created; only folders
  // made here are listed in created.
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::string> entry = user_folders::existingEntry(folder, names[i]);
    folder /= entry.value_or(names[i]);
    shown += (i ? "\\" : "") + boxText(folder.filename().string());
    std::error_code ec;
    if (!entry && fs::create_directory(folder, ec)) created.push_back(folder);
    // A name taken by a file fails is_directory, so it counts as a failure like a failed create.
    if (ec || !fs::is_directory(folder, ec)) {
      // Leave no half-made chain of empty folders behind.
      for (auto it = created.rbegin(); it != created.rend(); ++it) fs::remove(*it, ec);
      warn(d_.lang.message(msg::kFolderNotCreated) + "\n" + shown + "\n" +
           d_.lang.message(msg::kNothingWritten));
      return std::nullopt;
    }
  }
  return folder;
}

fs::path CalibrationFilePage::saveTarget(const fs::path& folder, const std::string& name) const {
  // A name typed with its extension is an existing file's full name; any
  // other name gets the extension, even one that already ends in it.
  const std::optional<std::string> typedFull = user_folders::existingEntry(folder, name);
  // Example: a typed name matching an existing entry that has the extension is used as it stands;
  // a typed name with no such entry becomes name + kExtension.
  std::string file = typedFull && user_folders::hasExtension(*typedFull)
                         ? *typedFull
                         : name + user_folders::kExtension;
  // The file of that name as the folder spells it, so that it is replaced.
  return folder / user_folders::existingEntry(folder, file).value_or(file);
}

bool CalibrationFilePage::writeFile(const fs::path& file, const data_table::Table& table) {
  return calibration_file::write(file, table, d_.config.ConfigBlock);
}

void CalibrationFilePage::save() {
  // Reset before any check, so even a save that stops early makes the next settings page read
  // again.
  d_.settings.ConfigLoaded = 0;
  if (!namesGiven()) return;
  takeNames();
  const auto names = usableNames();
  if (!names) return;
  const auto folder = makeFolders(*names);
  if (!folder) return;
  const fs::path file = saveTarget(*folder, (*names)[3]);
  std::error_code ec;
  // Cancelling the replace question returns before anything is written.
  if (fs::exists(file, ec) &&
      d_.dialogs.messageBox(
          {d_.lang.message(msg::kReplaceFile) + "\n" + shownPath(boxText(file.filename().string())),
           " TAVREN ", platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
           d_.forms.form1.Combo1.font().charset}) != platform::MessageResult::Ok)
    return;

  // The setting is rebuilt aside and taken over once its file is written.
  const calibration_file::Saved saved =
      calibration_file::forSaving(d_.values, d_.shared.DataTable, d_.config.ConfigBlock);
  if (!writeFile(file, saved.table)) {
    warn(d_.lang.message(msg::kFileNotWritten) + "\n" +
         shownPath(boxText(file.filename().string())) + "\n" +
         d_.lang.message(msg::kNothingWritten));
    return;
  }
  // Only now, with the file written, does the working copy take the rebuilt values and table.
  d_.values = saved.values;
  d_.shared.DataTable = saved.table;

  // Given up at the petrol check or failed on the line: the file is kept
  // either way, and the status line says the ECU did not take it.
  if (!d_.shell.benzkontrol() ||
      d_.transfers.ecuyaz({saveReason_, file.stem().string()}) != TransferOutcome::Done) {
    d_.forms.form1.Label7.setText(d_.lang.message(msg::kSavedFileWriteFailed));
    return;
  }
  // Called only when both the file and the ECU write succeeded, and only if set.
  if (savedAndWritten) savedAndWritten();
}

// --- LOAD ---

void CalibrationFilePage::load() {
  d_.settings.ConfigLoaded = 0;
  if (!namesGiven()) return;
  takeNames();
  const auto names = usableNames();
  if (!names) return;
  // A missing folder chain leaves file as an empty path; the read below is still made.
  const std::optional<fs::path> folder = existingFolder(*names, 3);
  const std::string fileName = (*names)[3] + user_folders::kExtension;
  fs::path file;
  if (folder) file = *folder / user_folders::existingEntry(*folder, fileName).value_or(fileName);

  auto result = calibration_file::readFile(file);
  if (const auto* problem = std::get_if<FileProblem>(&result)) {
    // The message shows the name as typed with the extension, not the folder's spelling.
    warnProblem(*problem, shownPath(d_.state.CalFileName + user_folders::kExtension));
    return;
  }
  // Nothing changes unless the ECU is about to take it.
  if (!d_.shell.benzkontrol()) return;
  // writeContents replaces the working copy before the transfer, so a failed transfer leaves the
  // file's data there and the status line says it differs from the ECU.
  if (writeContents(std::get<calibration_file::Contents>(result),
                    {restore::Reason::Load, file.stem().string()}) != TransferOutcome::Done)
    d_.forms.form1.Label7.setText(d_.lang.message(msg::kDataDiffers));
}

TransferOutcome CalibrationFilePage::writeContents(const calibration_file::Contents& contents,
                                                   const restore::Origin& origin) {
  d_.shared.DataTable = contents.table;
  d_.config.ConfigBlock = contents.block;
  // The values are decoded from the new table, not kept from before.
  calibration_file::decodeInto(contents.table, d_.values);
  return d_.transfers.ecuyaz(origin);
}

// --- ÇIKIŞ ---

void CalibrationFilePage::leave() {
  form::Form1& f = d_.forms.form1;
  // Changes the ECU does not hold are dropped only when the fitter says so,
  // and then really: the working copy goes back to the ECU's.
  if (d_.unwritten.pending()) {
    if (d_.dialogs.messageBox({d_.lang.message(msg::kDiscardChanges), " TAVREN ",
                               platform::MessageButtons::OkCancel, platform::MessageIcon::Warning,
                               f.Combo1.font().charset}) != platform::MessageResult::Ok)
      return;
    d_.unwritten.discard();
  }
  // Leaving without saving ends the step-by-step programming.
  d_.settings.WizardStep = 0;
  form::menuac(f, d_.loop);
  f.Frame2.setVisible(false);
  form::altkapat(f);
  // The button group of the menu group in use is shown again; a group outside 1 to 5 shows none.
  const int group = d_.app.MenuGroup;
  const auto groups = form::pageButtonGroups(f);
  if (group >= 1 && group <= 5)
    for (form::CommandButton* b : groups[group - 1]) b->setVisible(true);
}

// --- Messages ---

void CalibrationFilePage::warn(const std::string& text) {
  // The text is padded with a blank on each side.
  d_.dialogs.messageBox({" " + text + " ", " TAVREN ", platform::MessageButtons::Ok,
                         platform::MessageIcon::Warning, d_.forms.form1.Combo1.font().charset});
}

void CalibrationFilePage::warnProblem(const FileProblem& problem, const std::string& file) {
  warn(fileProblemText(d_.lang, problem, file));
}

std::string fileProblemText(const LanguageState& lang, const FileProblem& problem,
                            const std::string& file, FileUse use) {
  // The file goes on its own line; a line number is added only when above 0.
  std::string text = lang.message(problemMessage(problem.kind)) + "\n" + file;
  if (problem.line > 0)
    text += "\n" + lang.message(msg::kLine) + " " + std::to_string(problem.line);
  // Only for a file being written is the nothing-written note added.
  return use == FileUse::ToWrite ? text + "\n" + lang.message(msg::kNothingWritten) : text;
}

}  // namespace pages
