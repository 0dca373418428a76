/*
 * Logs a serial port's traffic by sitting between callers and an inner port. Writes and reads pass
 * through note, which gathers one direction's bytes into a pending line; the line is written when
 * the direction changes, the one-shot quiet timer runs out, or open, close, discard or destruction
 * flush it. PortTrace owns the output file and the wrapper, stamping lines with milliseconds since
 * the file was opened.
 */
#include "platform/core/traced_serial_port.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

std::string stamp(std::int64_t ms) {
  char text[24];
  // Seconds padded to nine places, then milliseconds: 12345 ms gives "       12.345".
  std::snprintf(text, sizeof text, "%9lld.%03lld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000));
  return text;
}

}  // namespace

TracedSerialPort::TracedSerialPort(EventLoop& loop, SerialPort& inner, std::ostream& out,
                                   Clock clock)
    : SerialPort(loop),
      inner_(inner),
      out_(out),
      clock_(std::move(clock)),
      quiet_(loop, "TraceQuiet", kQuietMs) {
  // The inner port's arrivals go through this port's own bytesArrived, so its receive handler
  // keeps the no-reentry rule.
  inner_.setReceiveHandler([this] { bytesArrived(); });
  quiet_.setOneShotHandler([this] { flush(); });
}

TracedSerialPort::~TracedSerialPort() {
  flush();
  // Detaching stops the inner port from calling into this object once it is gone.
  inner_.setReceiveHandler(nullptr);
}

bool TracedSerialPort::open() {
  flush();
  inner_.setPortNumber(portNumber());
  const bool opened = inner_.open();
  // Copies the inner failure so lastOpenFailure and lastError on the wrapper tell the same.
  setOpenFailure(inner_.lastOpenFailure(), inner_.lastError());
  event("open COM" + std::to_string(portNumber()) +
        (opened ? std::string() : " failed: " + inner_.lastError()));
  return opened;
}

void TracedSerialPort::close() {
  flush();
  if (inner_.isOpen()) event("close");
  inner_.close();
}

bool TracedSerialPort::write(std::uint8_t byte) {
  note(Direction::Sent, byte);
  return inner_.write(byte);
}

bool TracedSerialPort::read(std::uint8_t& byte) {
  if (!inner_.read(byte)) return false;
  note(Direction::Received, byte);
  return true;
}

// Discarding nothing leaves the line being written open: the program update
// discards after every byte of a block it sends.
void TracedSerialPort::discardInput() {
  std::vector<std::uint8_t> dropped(static_cast<std::size_t>(inner_.inBufferCount()));
  // Peeking lets the dropped bytes be logged on a line of their own, marked as discarded, before
  // the inner port drops them.
  if (!dropped.empty() && inner_.peek(dropped.data(), static_cast<int>(dropped.size()))) {
    flush();
    for (std::uint8_t b : dropped) note(Direction::Received, b);
    pendingBytes_ += " (discarded)";
    flush();
  }
  inner_.discardInput();
}

void TracedSerialPort::note(Direction direction, std::uint8_t byte) {
  if (direction != pending_) {
    flush();
    pending_ = direction;
    // A line's stamp is the time of its first byte.
    pendingSince_ = clock_();
  }
  char hex[4];
  std::snprintf(hex, sizeof hex, " %02X", byte);
  pendingBytes_ += hex;
  // Each byte restarts the quiet countdown, so a line is written only after kQuietMs without a
  // further byte.
  quiet_.restart();
}

void TracedSerialPort::flush() {
  // Stopping the timer first means no later tick flushes bytes already written.
  quiet_.setEnabled(false);
  if (pending_ == Direction::None) return;
  out_ << stamp(pendingSince_) << (pending_ == Direction::Sent ? " TX" : " RX") << pendingBytes_
       << '\n'
       << std::flush;
  pending_ = Direction::None;
  pendingBytes_.clear();
}

void TracedSerialPort::event(const std::string& text) {
  out_ << stamp(clock_()) << " -- " << text << '\n' << std::flush;
}

bool PortTrace::finish() {
  if (port_) port_->flush();
  out_.flush();
  return out_.good();
}

bool PortTrace::open(const std::filesystem::path& file, EventLoop& loop, SerialPort& inner) {
  out_.open(file, std::ios::trunc);
  if (!out_) return false;
  const auto start = std::chrono::steady_clock::now();
  // The start is captured once, so every stamp counts from when the file was opened.
  port_ = std::make_unique<TracedSerialPort>(loop, inner, out_, [start] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  });
  return true;
}

}  // namespace platform
