#include "link/discovery.h"

#include "common/task_codes.h"
#include "lang/messages.h"

namespace ecu_link {

namespace {
// A search starts this soon after it is asked for, as the window's design
// has it; later passes follow at their own pace.
constexpr int kFirstPassMs = 100;
}  // namespace

PortDiscovery::PortDiscovery(DiscoveryDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  // The timer never enters its handler twice, so a pass that is still
  // running is never joined by a second one.
  f.Timer19.onTick = [this] { searchPass(); };
  f.Timer6.setOneShotHandler([this] {
    if (d_.state.ReplySeen == 0) d_.state.ReplySeen = 2;
  });
}

bool PortDiscovery::searching() const {
  return d_.form.Timer19.enabled();
}

void PortDiscovery::searchUntilFound() {
  d_.form.Timer19.setEnabled(true);
  d_.loop.waitWhile([this] { return searching(); });
}

bool PortDiscovery::searchNow() {
  searchPass();
  // A pass that found nothing arms the timer for the next one.
  d_.form.Timer19.setEnabled(false);
  return d_.app.PortFound == 1;
}

void PortDiscovery::stopSearching() {
  d_.form.Timer19.setEnabled(false);
  d_.form.Timer19.setInterval(kFirstPassMs);
}

void PortDiscovery::searchPass() {
  d_.form.Timer19.setInterval(7000);
  d_.status.set(LinkCondition::Searching, d_.lang.message(msg::kSearching));
  firstRefusal_.clear();
  for (int n = platform::SerialPort::kFirstPort; n <= platform::SerialPort::kLastPort; ++n)
    if (kombul(n)) break;
  if (d_.app.PortFound == 0) reportRefusedPort();
}

void PortDiscovery::reportRefusedPort() {
  if (firstRefusal_.empty() || refusalReported_) return;
  refusalReported_ = true;
  d_.dialogs.messageBox(
      {firstRefusal_, " TAVREN ", platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

bool PortDiscovery::kombul(int n) {
  form::Form1& f = d_.form;
  const bool last = n == platform::SerialPort::kLastPort;
  d_.port.setPortNumber(n);
  if (!d_.port.open()) {
    const platform::OpenFailure why = d_.port.lastOpenFailure();
    if ((why == platform::OpenFailure::Denied || why == platform::OpenFailure::Busy) &&
        firstRefusal_.empty())
      firstRefusal_ = d_.port.lastError();
    if (!last) return false;
    d_.status.set(LinkCondition::NotFound, d_.lang.message(msg::kNoEcuFound));
    f.Timer19.setEnabled(false);
    f.Timer19.setInterval(1000);
    f.Timer19.setEnabled(true);
    return true;
  }
  sor();
  if (d_.state.ReplySeen == 1) {
    d_.state.PortStatusText = d_.lang.message(msg::kEcuFound) + " (COM" + std::to_string(n) + ")";
    d_.status.set(LinkCondition::Connected, d_.state.PortStatusText);
    d_.app.PortFound = 1;
    f.Timer19.setEnabled(false);
    return true;
  }
  d_.port.close();
  if (last) d_.status.set(LinkCondition::NotFound, d_.lang.message(msg::kNoEcuOnLastPort));
  return last;
}

void PortDiscovery::sor() {
  d_.state.ReplySeen = 0;
  d_.shared.TaskCode = task::kNone;
  d_.link.request(frames::kModeLive, frames::kLiveReplyLength, frames::kStartLive);
  d_.form.Timer6.setEnabled(true);
  d_.loop.waitWhile([this] { return d_.state.ReplySeen == 0; });
  d_.shared.TaskCode = task::kStopStream;
}

}  // namespace ecu_link
