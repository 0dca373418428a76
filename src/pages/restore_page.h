#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "common/app_state.h"
#include "common/opening_guard.h"
#include "config/restore_points.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/transfers.h"
#include "pages/calibration_file_page.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"

namespace pages {

struct RestorePageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  platform::FileLocations files;
  form::Forms& forms;
  const AppState& app;
  const LanguageState& lang;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  CalibrationFilePage& filesPage;
};

// The restore page FrameRestore: the restore points newest first, RESTORE
// writing the chosen one back (with its own restore point and the read-back
// check), and COMPARE listing what differs between two sources: the ECU as
// last read, a restore point or a calibration file of the user folder.
class RestorePage {
 public:
  explicit RestorePage(RestorePageDeps deps);

  // The captions from the language file (the menu button too).
  void showCaptions();
  void open();
  // Writes the point back to the ECU; false after saying why not.
  bool restore(const std::filesystem::path& point);

 private:
  // A source of the comparison lists: the ECU as last read when `file` is empty.
  struct Source {
    std::filesystem::path file;
    std::string text;
  };
  void fillLists();
  void restoreChosen();
  bool confirmRestore(const restore::Point& point);
  void compare();
  void leave();
  std::optional<restore::Blocks> blocksOf(const Source& s);
  void warn(const std::string& text);

  RestorePageDeps d_;
  OpeningGuard busy_;
  std::vector<restore::Point> points_;
  std::vector<Source> sources_;
};

}  // namespace pages
