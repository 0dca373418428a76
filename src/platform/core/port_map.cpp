#include "platform/core/port_map.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/core/serial_port.h"

namespace platform {

namespace {

// A device name split at its trailing number, so that names sort as a fitter
// counts them.
std::tuple<std::string, long, std::string> sortKey(const std::string& path) {
  std::size_t digits = path.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(path[digits - 1]))) --digits;
  const std::string number = path.substr(digits);
  // Nine digits fit a long; a longer run sorts after every shorter one by text.
  const long value = number.empty() || number.size() > 9 ? -1 : std::stol(number);
  return {path.substr(0, digits), value, number};
}

void keepPortCount(PortMap& map) {
  if (map.size() > static_cast<std::size_t>(SerialPort::kLastPort))
    map.resize(SerialPort::kLastPort);
}

}  // namespace

PortMap orderedPortMap(std::vector<SerialDeviceEntry> devices) {
  std::sort(devices.begin(), devices.end(),
            [](const SerialDeviceEntry& a, const SerialDeviceEntry& b) {
              if (a.usb != b.usb) return a.usb;
              return sortKey(a.path) < sortKey(b.path);
            });
  PortMap map;
  for (SerialDeviceEntry& d : devices) map.push_back(std::move(d.path));
  keepPortCount(map);
  return map;
}

PortMap portMapFromList(std::string_view list) {
  PortMap map;
  for (;;) {
    const std::size_t comma = list.find(',');
    map.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  keepPortCount(map);
  return map;
}

std::string describePortMap(const PortMap& map) {
  std::string text;
  for (std::size_t i = 0; i < map.size(); ++i)
    if (!map[i].empty()) text += "COM" + std::to_string(i + 1) + "  " + map[i] + "\n";
  return text.empty() ? "No serial device found.\n" : text;
}

}  // namespace platform
