#pragma once

#include <QSerialPort>
#include <string>
#include <vector>

#include "platform/core/port_map.h"
#include "platform/core/serial_port.h"
#include "platform/qt/qt_event_loop.h"

namespace platform::qt {

using PortMap = platform::PortMap;

// COM1..COM18 from ECUTOOL_PORTS (comma-separated device paths, an empty
// entry leaves a number unused), else the serial devices this machine has:
// USB adapters (/dev/ttyUSB*, /dev/ttyACM*) first, then the others.
PortMap defaultPortMap();

// The real serial port at 9600 baud, 8 data bits, no parity. When its device
// goes away the port closes; the next write opens the device again if it is
// back.
class QtSerialPort : public SerialPort {
 public:
  QtSerialPort(EventLoop& loop, PortMap map);
  ~QtSerialPort() override;

  const PortMap& portMap() const { return map_; }
  void setPortMap(PortMap map) { map_ = std::move(map); }

  bool open() override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  bool write(std::uint8_t byte) override;
  int inBufferCount() const override;
  bool read(std::uint8_t& byte) override;
  bool peek(std::uint8_t* bytes, int count) const override;
  void discardInput() override;

 private:
  bool openDevice(const std::string& path);
  void deviceGone();
  bool reopenLostDevice();
  void takeWaitingBytes();

  QtEventLoop* qtLoop_;
  PortMap map_;
  QSerialPort port_;
  std::string openedDevice_;
  // The device of a port closed because it went away; empty otherwise.
  std::string lostDevice_;
};

}  // namespace platform::qt
