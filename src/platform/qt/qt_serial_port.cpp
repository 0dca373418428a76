#include "platform/qt/qt_serial_port.h"

#include <unistd.h>

#include <QSerialPortInfo>
#include <cstdlib>

#include "platform/core/port_lock.h"

namespace platform::qt {

PortMap defaultPortMap() {
  if (const char* list = std::getenv("ECUTOOL_PORTS"); list && *list) return portMapFromList(list);
  // Only devices that are there: a machine may have 32 /dev/ttyS nodes and
  // no such port behind any of them.
  std::vector<SerialDeviceEntry> devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString name = info.portName();
    const bool usb =
        info.hasVendorIdentifier() || name.startsWith("ttyUSB") || name.startsWith("ttyACM");
    devices.push_back({info.systemLocation().toStdString(), usb});
  }
  return orderedPortMap(std::move(devices));
}

QtSerialPort::QtSerialPort(EventLoop& loop, PortMap map)
    : SerialPort(loop), qtLoop_(dynamic_cast<QtEventLoop*>(&loop)), map_(std::move(map)) {
  if (qtLoop_) qtLoop_->setBeforeTimerTick([this] { takeWaitingBytes(); });
  // Queued, so that the receive handler never runs inside Qt's own
  // notification, which would hold back further notifications meanwhile.
  QObject::connect(
      &port_, &QSerialPort::readyRead, &port_, [this] { bytesArrived(); }, Qt::QueuedConnection);
  // A device that went away (adapter pulled, far end closed) stays readable
  // with nothing to read; Qt then reports a read or resource error on every
  // notification. Queued, because the port cannot be closed inside its own
  // notification.
  QObject::connect(
      &port_, &QSerialPort::errorOccurred, &port_,
      [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) deviceGone();
      },
      Qt::QueuedConnection);
}

QtSerialPort::~QtSerialPort() {
  if (qtLoop_) qtLoop_->setBeforeTimerTick(nullptr);
}

// The receive handler runs on readyRead, which is queued behind timers that
// ran out while the program was held up: bytes already at the device are
// taken and handled before such a timer's tick.
void QtSerialPort::takeWaitingBytes() {
  if (!port_.isOpen()) return;
  port_.waitForReadyRead(0);
  if (port_.bytesAvailable() > 0) bytesArrived();
}

bool QtSerialPort::open() {
  lostDevice_.clear();
  const int n = portNumber();
  if (n < 1 || n > static_cast<int>(map_.size()) || map_[n - 1].empty()) {
    setOpenFailure(OpenFailure::Missing, "COM" + std::to_string(n) + " is not mapped to a device");
    return false;
  }
  return openDevice(map_[n - 1]);
}

bool QtSerialPort::openDevice(const std::string& path) {
  if (port_.isOpen()) port_.close();
  port_.setPortName(QString::fromStdString(path));
  if (!port_.open(QIODevice::ReadWrite)) {
    switch (port_.error()) {
      case QSerialPort::PermissionError:
        // Qt reports a device another program holds (its lock file, or an
        // exclusive open) as a permission error too; with the right to
        // open it, the device is in use.
        if (::access(path.c_str(), R_OK | W_OK) == 0)
          setOpenFailure(OpenFailure::Busy,
                         portInUseText(path, portLockHolder(path, deviceLockFolders())));
        else
          setOpenFailure(OpenFailure::Denied, accessDeniedText(path));
        break;
      case QSerialPort::DeviceNotFoundError:
        setOpenFailure(OpenFailure::Missing, path + ": no such device");
        break;
      default:
        setOpenFailure(OpenFailure::Busy, path + ": " + port_.errorString().toStdString());
    }
    port_.clearError();
    return false;
  }
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  // Two stop bits on sending; a receiver checks only the first, so an ECU
  // that uses either setting understands us.
  port_.setStopBits(QSerialPort::TwoStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  port_.clear();
  openedDevice_ = path;
  setOpenFailure(OpenFailure::None, {});
  return true;
}

void QtSerialPort::deviceGone() {
  port_.clearError();
  if (!port_.isOpen()) return;
  // Closed, so that the dead device costs no time; no reply comes, so the
  // link watchdog reports the link lost as for a pulled cable.
  lostDevice_ = openedDevice_;
  port_.close();
}

bool QtSerialPort::reopenLostDevice() {
  if (lostDevice_.empty() || !openDevice(lostDevice_)) return false;
  lostDevice_.clear();
  return true;
}

void QtSerialPort::close() {
  lostDevice_.clear();
  if (!port_.isOpen()) return;
  // The last frame (the stream stop on the way out) leaves before the close.
  port_.waitForBytesWritten(200);
  port_.close();
}

bool QtSerialPort::write(std::uint8_t byte) {
  // The next request after a device went away finds it again once it is back.
  if (!port_.isOpen() && !reopenLostDevice()) return false;
  const char c = static_cast<char>(byte);
  if (port_.write(&c, 1) != 1) return false;
  port_.flush();
  // A device that went away refuses the byte; Qt says so only in its error.
  const QSerialPort::SerialPortError error = port_.error();
  return error != QSerialPort::WriteError && error != QSerialPort::ResourceError &&
         error != QSerialPort::NotOpenError;
}

int QtSerialPort::inBufferCount() const {
  return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

bool QtSerialPort::read(std::uint8_t& byte) {
  char c = 0;
  if (!port_.isOpen() || port_.read(&c, 1) != 1) return false;
  byte = static_cast<std::uint8_t>(c);
  return true;
}

bool QtSerialPort::peek(std::uint8_t* bytes, int count) const {
  if (!port_.isOpen() || port_.bytesAvailable() < count) return false;
  // QIODevice::peek is not const, though it leaves the buffer as it was.
  auto& port = const_cast<QSerialPort&>(port_);
  return port.peek(reinterpret_cast<char*>(bytes), count) == count;
}

void QtSerialPort::discardInput() {
  if (!port_.isOpen()) return;
  port_.readAll();
  port_.clear(QSerialPort::Input);
}

}  // namespace platform::qt
