#pragma once

#include <string>
#include <utility>

#include "common/event.h"

namespace ecu_link {

// What the fitter is told of the link, and in which state it is.
enum class LinkCondition { Searching, Connected, NotFound, Lost };

struct LinkStatus {
  LinkCondition condition = LinkCondition::NotFound;
  std::string text;
};

// The link's state as discovery and the watchdog find it. It is kept here,
// not read back from whatever shows it; a page shows each change.
class LinkStatusReport {
 public:
  const LinkStatus& current() const { return current_; }
  void set(LinkCondition condition, std::string text) {
    current_ = {condition, std::move(text)};
    changed.raise(current_);
  }

  Event<const LinkStatus&> changed;

 private:
  LinkStatus current_;
};

}  // namespace ecu_link
