#pragma once

#include <vector>

#include "form/control.h"

namespace pages {

// Value boxes greyed while the link is lost, so that no old figure reads as
// current; the next good frame gives each box its own colours back.
class StaleValues {
 public:
  // Greys `boxes`, once until restore(). With `darkGround` a box on a
  // coloured ground (a lit lamp) goes dark too: it says nothing now.
  void grey(const std::vector<form::Control*>& boxes, bool darkGround);
  void restore();

 private:
  struct Kept {
    form::Control* box;
    form::Color fore, back;
  };
  std::vector<Kept> kept_;
};

}  // namespace pages
