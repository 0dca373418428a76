#pragma once

#include <string>

#include "form/form1.h"
#include "fuzz_support.h"
#include "lang/language.h"
#include "lang/language_state.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"

// Start-up's language loading with one support file replaced by the input;
// every other file as shipped (the saved choice is English). Fresh windows
// for every input, as at start-up: lists filled by one load must not grow
// into the next.
namespace fuzz {

inline int loadLanguageWith(const char* target, const std::string& file, const std::string& bytes) {
  static const platform::FileLocations folders = [&] {
    platform::FileLocations f = ownFolders(target);
    platform::prepareFileLocations(f, f.shippedFilesDir);
    return f;
  }();
  static platform::sim::SimEventLoop loop;
  writeFile(folders.systemFilesDir / file, bytes);
  form::Forms forms{loop};
  platform::sim::SimDialogs dialogs;
  LanguageState state;
  lang::Language language({loop, dialogs, folders, forms, state});
  language.loadAtStartup();
  return 0;
}

}  // namespace fuzz
