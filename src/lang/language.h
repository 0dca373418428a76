#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "form/form1.h"
#include "lang/language_files.h"
#include "lang/language_state.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"
#include "platform/core/file_locations.h"

namespace lang {

// The language subsystem: the language list and the saved choice, the
// language file with its captions and messages, the fonts of the Cyrillic and
// Greek languages, the fault texts, and the stored choice of language.
class Language {
 public:
  struct Services {
    platform::EventLoop& loop;
    platform::Dialogs& dialogs;
    const platform::FileLocations& files;
    form::Forms& forms;
    LanguageState& state;
  };

  explicit Language(Services services);
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  // Start-up: reads "header.lng" into Combo5 and "status.lng" into
  // LanguageIndex, selects the saved language, sets its fonts, loads its
  // captions and messages and the fault texts. A missing or wrong file never
  // stops the tool: the texts come from the Turkish language file and the
  // fault file shipped with the program instead, and one message box names
  // the first file found wrong.
  void loadAtStartup();

  // Stores the language chosen in the list; texts and fonts change at the
  // next start.
  void storeSelection(int index);

 private:
  void readHeader();
  bool readStatus();
  std::optional<std::vector<std::string>> readLanguageFile();
  // Loads the language file's captions, list items and messages.
  void langyukle(const std::vector<std::string>& items);
  // Reads an item file from the program's own data folder, which a broken
  // user copy cannot damage.
  ItemsRead shippedItems(const std::string& name, int count) const;
  // The language's name in its own letters, from its language file (or the
  // program's copy of it); the list's name where neither has one.
  std::string ownName(const std::string& name) const;
  // Loads the fault texts of the language.
  void arzyukle();
  // Loads the tool's own messages that follow the design's in the language
  // file; each one missing there comes from the program's copy of the same
  // language, or else of Turkish, so none is ever empty.
  void loadToolMessages();

  std::filesystem::path systemFile(const std::string& name) const;
  // At start-up the first problem waits for the end; later ones show at once.
  void fileProblem(const std::string& sentence);
  void warn(const std::string& sentence);

  Services s_;
  bool starting_ = false;
  std::string pendingProblem_;
};

}  // namespace lang
