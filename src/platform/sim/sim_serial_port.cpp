/*
 * Simulates the serial ports on the virtual event loop, one Line per port number. A byte written
 * by the tool is scheduled on the Line to reach the device a byte time later, queued behind
 * earlier bytes. A byte sent by the device reaches deliverToTool the same way. The port keeps only
 * the open port's incoming bytes, either one at a time or in bursts, and calls bytesArrived for
 * each batch. The trace takes bytes in both directions, and also those for ports that are not
 * open.
 */
#include "platform/sim/sim_serial_port.h"

#include <algorithm>

namespace platform::sim {

// The wire between one port number and its device, also the DeviceLine the attached device
// transmits through.
class SimSerialPort::Line : public DeviceLine {
 public:
  Line(SimSerialPort& owner, int port) : owner_(owner), port_(port) {}

  Nanos now() const override { return owner_.loop_.now(); }

  void transmit(std::uint8_t byte) override {
    const Nanos arrival = nextSlot(toToolFree_);
    owner_.loop_.scheduleAt(arrival, [this, byte] {
      // The cable is checked when the byte would arrive, so a cable pulled mid-reply drops the
      // rest. Bytes on a line with no device still go through.
      if (device && !device->cablePlugged()) return;
      owner_.deliverToTool(port_, byte);
    });
  }

  Handle schedule(Nanos delay, std::function<void()> fn) override {
    return owner_.loop_.scheduleIn(delay, std::move(fn));
  }
  void cancel(Handle handle) override { owner_.loop_.cancel(handle); }

  void sendToDevice(std::uint8_t byte) {
    const Nanos arrival = nextSlot(toDeviceFree_);
    owner_.loop_.scheduleAt(arrival, [this, byte, arrival] {
      // Recorded at the time the byte has fully arrived, even when no device is attached.
      owner_.record({arrival, Direction::ToDevice, byte, port_});
      if (device) device->receive(byte);
    });
  }

  PortPresence presence = PortPresence::Absent;
  SerialDevice* device = nullptr;

 private:
  // Each direction has its own wire: two bytes sent at t arrive at t plus kByteTime and t plus
  // twice kByteTime, and a byte sent on an idle wire takes one byte time from now.
  Nanos nextSlot(Nanos& wireFree) {
    wireFree = std::max(wireFree, now()) + kByteTime;
    return wireFree;
  }

  SimSerialPort& owner_;
  int port_;
  Nanos toDeviceFree_ = 0;
  Nanos toToolFree_ = 0;
};

SimSerialPort::SimSerialPort(SimEventLoop& loop, Trace trace)
    : SerialPort(loop), loop_(loop), keepTrace_(trace == Trace::Kept) {
  // lines_ is indexed by port number itself, so only kFirstPort to kLastPort get a Line.
  for (int n = kFirstPort; n <= kLastPort; ++n) lines_[n] = std::make_unique<Line>(*this, n);
}

SimSerialPort::~SimSerialPort() = default;

void SimSerialPort::setPresence(int port, PortPresence presence) {
  lines_.at(port)->presence = presence;
}

// Marks the port present and hands the device this port's Line.
void SimSerialPort::attach(int port, SerialDevice& device) {
  Line& line = *lines_.at(port);
  line.presence = PortPresence::Present;
  line.device = &device;
  device.connect(line);
}

std::vector<std::uint8_t> SimSerialPort::sentBytes(Direction direction) const {
  std::vector<std::uint8_t> bytes;
  for (const LineByte& b : trace_)
    if (b.direction == direction) bytes.push_back(b.value);
  return bytes;
}

bool SimSerialPort::open() {
  const int n = portNumber();
  // An open port refuses a second open, whatever port number is asked for.
  if (open_) {
    setOpenFailure(OpenFailure::Busy, "COM" + std::to_string(n) + " is already open");
    return false;
  }
  // The range check comes first, so lines_ is indexed only with a valid number.
  if (n < kFirstPort || n > kLastPort || lines_[n]->presence == PortPresence::Absent) {
    setOpenFailure(OpenFailure::Missing, "COM" + std::to_string(n) + " does not exist");
    return false;
  }
  if (lines_[n]->presence == PortPresence::Busy) {
    setOpenFailure(OpenFailure::Busy, portInUseText("COM" + std::to_string(n), {}));
    return false;
  }
  if (lines_[n]->presence == PortPresence::Denied) {
    setOpenFailure(OpenFailure::Denied, accessDeniedText("COM" + std::to_string(n)));
    return false;
  }
  setOpenFailure(OpenFailure::None, {});
  open_ = true;
  openPort_ = n;
  // Counts only opens that succeeded.
  ++opens_;
  input_.clear();
  return true;
}

void SimSerialPort::close() {
  open_ = false;
  openPort_ = 0;
  input_.clear();
}

void SimSerialPort::record(const LineByte& byte) {
  if (keepTrace_) trace_.push_back(byte);
}

bool SimSerialPort::write(std::uint8_t byte) {
  if (!open_ || writesRefused_) return false;
  // Succeeds once the byte is scheduled, long before it arrives.
  lines_[openPort_]->sendToDevice(byte);
  return true;
}

bool SimSerialPort::peek(std::uint8_t* bytes, int count) const {
  // Copies the first count bytes and leaves them in the buffer.
  if (count > static_cast<int>(input_.size())) return false;
  std::copy(input_.begin(), input_.begin() + count, bytes);
  return true;
}

bool SimSerialPort::read(std::uint8_t& byte) {
  if (input_.empty()) return false;
  byte = input_.front();
  input_.pop_front();
  return true;
}

void SimSerialPort::deliverToTool(int port, std::uint8_t byte) {
  record({loop_.now(), Direction::ToTool, byte, port});
  // Bytes for a closed port or another port are traced, then dropped.
  if (!open_ || openPort_ != port) return;
  if (burstSize_ <= 1) {
    input_.push_back(byte);
    bytesArrived();
    return;
  }
  burst_.push_back(byte);
  // Each byte restarts the 5 ms quiet wait; with bursts of 4, three bytes are handed over 5 ms
  // after the third. The first cancel, of id 0, does nothing.
  loop_.cancel(burstFlush_);
  if (static_cast<int>(burst_.size()) >= burstSize_)
    flushBurst();
  else
    burstFlush_ = loop_.scheduleIn(5 * kMillisecond, [this] { flushBurst(); });
}

void SimSerialPort::flushBurst() {
  if (burst_.empty()) return;
  input_.insert(input_.end(), burst_.begin(), burst_.end());
  burst_.clear();
  bytesArrived();
}

}  // namespace platform::sim
