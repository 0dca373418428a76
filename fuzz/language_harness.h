#pragma once

#include <string>

#include "fuzz_support.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"

// Start-up's language loading with one support file replaced by the input;
// every other file as shipped (the saved choice is English).
namespace fuzz {

inline int loadLanguageWith(const char* target, const std::string& file, const std::string& bytes) {
  static const platform::FileLocations folders = [&] {
    platform::FileLocations f = ownFolders(target);
    platform::prepareFileLocations(f, f.shippedFilesDir);
    return f;
  }();
  writeFile(folders.systemFilesDir / file, bytes);
  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  Tool tool{{loop, port, dialogs, folders}};
  tool.language.loadAtStartup();
  return 0;
}

}  // namespace fuzz
