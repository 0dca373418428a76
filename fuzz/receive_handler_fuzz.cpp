// The receive handler fed any byte stream, in each receive mode and during a
// program read-back, with the tool's live and calibration cycles behind it.
// The first byte sets the receive state and the burst size the port hands
// bytes over in, the second the task the live cycle is given; the rest
// arrives on the line.
#include <array>

#include "fuzz_support.h"
#include "link/frames.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"
#include "support/script_device.h"

namespace {

struct Mode {
  std::uint8_t commMode;
  int expectedLength;
};
constexpr std::array<Mode, 6> kModes{{{frames::kModeStopped, 0},
                                      {frames::kModeStartup, 0},
                                      {frames::kModeLive, frames::kLiveReplyLength},
                                      {frames::kModeConfig, frames::kConfigReplyLength},
                                      {frames::kModeCalibration, frames::kCalibrationReplyLength},
                                      {frames::kModeTable, frames::kTableReplyLength}}};
constexpr std::array<int, 4> kBursts{1, 7, 64, 4096};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const platform::FileLocations folders = fuzz::ownFolders("receive_handler");
  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  ScriptDevice device;
  Tool tool{{loop, port, dialogs, folders}};
  port.attach(1, device);
  port.setPortNumber(1);
  port.open();

  const std::uint8_t setup = data[0];
  const Mode mode = kModes[(setup & 7) % kModes.size()];
  LinkState& s = tool.linkState;
  s.CommMode = mode.commMode;
  s.ExpectedLength = static_cast<std::int16_t>(mode.expectedLength);
  s.EchoPending = (setup >> 3) & 1;
  if ((setup >> 4) & 1) tool.link.startReadBack(nullptr);
  port.setBurstSize(kBursts[(setup >> 5) & 3]);
  tool.shared.TaskCode = data[1];

  device.send(std::vector<std::uint8_t>(data + 2, data + size));
  loop.runForMs(static_cast<double>(size) * 1.1 + 500);
  return 0;
}
