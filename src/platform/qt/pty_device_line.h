#pragma once

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/core/serial_device.h"

namespace platform::qt {

// Puts a device (the ECU simulator) behind a real pseudo-terminal, so that
// the tool reaches it through its ordinary serial port path. Bytes leave the
// device at 9600-baud pace, each burst written when its line time has passed.
class PtyDeviceLine : public DeviceLine {
 public:
  PtyDeviceLine();
  ~PtyDeviceLine() override;

  // Opens the pseudo-terminal (raw, 9600 8N1) and attaches the device.
  // Returns false with errorText() when that fails.
  bool open(SerialDevice& device);
  const std::string& devicePath() const { return devicePath_; }
  const std::string& errorText() const { return error_; }

  Nanos now() const override { return clock_.nsecsElapsed(); }
  void transmit(std::uint8_t byte) override;
  Handle schedule(Nanos delay, std::function<void()> fn) override;
  void cancel(Handle handle) override;

 private:
  void readFromTool();
  void pump();
  void wakeAtLineEnd();

  QElapsedTimer clock_;
  int master_ = -1;
  int slave_ = -1;
  std::string devicePath_;
  std::string error_;
  SerialDevice* device_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::deque<std::pair<Nanos, std::uint8_t>> outgoing_;
  Nanos wireFree_ = 0;
  QTimer pumpTimer_;
  Handle nextHandle_ = 1;
  std::map<Handle, std::unique_ptr<QTimer>> scheduled_;
};

}  // namespace platform::qt
