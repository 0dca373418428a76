#pragma once

#include <string>
#include <vector>

#include "support/live_stream.h"

// The service tools on the simulated ECU, with the tool's own messages
// named by entry ("T169") beside the design's ("M5").
class ServiceTools : public LiveStream {
 protected:
  ServiceTools() {
    for (int n = 0; n < LanguageState::kToolMessageCount; ++n)
      tool.lang.ToolMessages[n] = "T" + std::to_string(LanguageState::kMessageCount + n);
    tool.lang.MessageTable[19] = "GAZ";
    tool.lang.MessageTable[20] = "BENZIN";
    tool.app.PortFound = 1;
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // Every frame the ECU received since the last call, keep-alives left out
  // (the last one sent has time to arrive).
  std::vector<frames::Frame> ecuCommands() {
    loop.runForMs(10);
    std::vector<frames::Frame> got;
    const auto& all = ecu.commands();
    for (std::size_t i = seen_; i < all.size(); ++i)
      if (all[i] != frames::kKeepAlive) got.push_back(all[i]);
    seen_ = all.size();
    return got;
  }

  // The bytes the tool sends when it ends.
  Bytes exitBytes() {
    loop.runForMs(20);
    port.clearTrace();
    loop.run([&] { f.Command5.click(); });
    // The ended tool's receive handler takes nothing more while the line
    // carries its last bytes.
    tool.linkState.ReceivePaused = 1;
    loop.runForMs(50);
    return toEcu();
  }

  form::Form1& f = tool.forms.form1;

 private:
  std::size_t seen_ = 0;
};
