#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "calibration/calibration_values.h"
#include "calibration/data_table.h"
#include "common/app_state.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/calibration_file.h"
#include "config/calibration_file_state.h"
#include "config/config_state.h"
#include "config/file_problem.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/transfers.h"
#include "pages/section_decoders.h"
#include "pages/unwritten_changes.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"

namespace pages {

struct CalibrationFilePageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Forms& forms;
  SharedState& shared;
  const AppState& app;
  ConfigState& config;
  CalibrationValues& values;
  SettingsState& settings;
  CalibrationFileState& state;
  const LanguageState& lang;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  UnwrittenChanges& unwritten;
};

// The calibration file page Frame2: saves the current setting to a ".clb"
// file in three folder levels under the user files folder and writes it to
// the ECU, or loads such a file into the ECU; and the factory defaults,
// which load the default file of the ECU's model and open the page to save.
// A file is checked whole before anything takes a value from it.
class CalibrationFilePage {
 public:
  explicit CalibrationFilePage(CalibrationFilePageDeps deps);

  // Fills the page's boxes with the names last used and the first folder
  // level's list, and shows it.
  void dosyaac();
  // The page as the settings exit, the wizard's finish and the calibration
  // exit open it: "SAVE" only. `reason` says where the changes came from, so
  // the restore point kept before the write names it.
  void openForSaving(restore::Reason reason);
  // Takes a checked file's table and block as the setting and writes both
  // blocks to the ECU, verified; the restore points name `origin`.
  TransferOutcome writeContents(const calibration_file::Contents& contents,
                                const restore::Origin& origin);

  // SAVE wrote the file and the ECU took both blocks: the wizard goes on to
  // the automatic calibration from here when it runs.
  std::function<void()> savedAndWritten;

 private:
  void programFromFile();
  void saveEcuSetting();
  void factoryDefaults();
  void setButtons(bool save, bool load);

  void listLevel2();
  void listLevel3();
  void listNames();
  void listInto(form::ComboBox& box, const std::vector<std::string>& names);

  void save();
  void load();
  void leave();

  // The four name boxes hold a name each; else says which is missing.
  bool namesGiven();
  // Takes the four names from their boxes.
  void takeNames();
  // The typed names as file system names, or nothing after saying which
  // cannot be used.
  std::optional<std::vector<std::string>> usableNames();
  // The folder of the first `levels` names as it exists, letter case ignored.
  std::optional<std::filesystem::path> existingFolder(const std::vector<std::string>& names,
                                                      int levels) const;
  // The level-3 folder, created where missing; nothing after saying why not.
  std::optional<std::filesystem::path> makeFolders(const std::vector<std::string>& names);
  // The file SAVE writes in `folder` for the typed name.
  std::filesystem::path saveTarget(const std::filesystem::path& folder,
                                   const std::string& name) const;
  bool writeFile(const std::filesystem::path& file, const data_table::Table& table);

  // The boxes' 8-bit texts as file system names and back.
  std::string fsName(const std::string& text) const;
  std::string boxText(const std::string& name) const;
  // A file of the level-3 folder as the fitter knows it:
  // "level1\level2\level3\name.clb".
  std::string shownPath(const std::string& fileText) const;

  void warn(const std::string& text);
  void warnProblem(const FileProblem& problem, const std::string& file);

  CalibrationFilePageDeps d_;
  OpeningGuard busy_;
  restore::Reason saveReason_ = restore::Reason::Save;
};

// What an unusable file was read for: to be written (then nothing was) or
// only to be compared.
enum class FileUse { ToWrite, ToCompare };

// What to tell the fitter about an unusable calibration file: what is wrong,
// the file, the line, and, for a file to be written, that nothing was.
std::string fileProblemText(const LanguageState& lang, const FileProblem& problem,
                            const std::string& file, FileUse use = FileUse::ToWrite);

}  // namespace pages
