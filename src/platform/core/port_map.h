#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The device path of each port number: COM1 is entry 0, an empty entry
// leaves its number unused.
using PortMap = std::vector<std::string>;

// A serial device this machine has, and whether it is a USB adapter.
struct SerialDeviceEntry {
  std::string path;
  bool usb = false;
};

// COM1..COM18 for the devices found: USB adapters first (a fitter's cable),
// then the rest; within each group by name, numbers in numeric order
// (/dev/ttyUSB2 before /dev/ttyUSB10).
PortMap orderedPortMap(std::vector<SerialDeviceEntry> devices);

// COM1..COM18 from a comma-separated list of device paths, as ECUTOOL_PORTS
// gives it; an empty entry leaves its number unused.
PortMap portMapFromList(std::string_view list);

// One line per used port number ("COM1  /dev/ttyUSB0"), or a line saying
// there is none.
std::string describePortMap(const PortMap& map);

}  // namespace platform
