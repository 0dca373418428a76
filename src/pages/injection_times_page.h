#pragma once

#include "form/form1.h"

namespace pages {

// The injection times page Frame4.
class InjectionTimesPage {
 public:
  explicit InjectionTimesPage(form::Form1& form) : f_(form) {}

  // Its exit button works only while every bank runs on petrol.
  void leaveAllowed(bool allowed) { f_.Command56.setEnabled(allowed); }

 private:
  form::Form1& f_;
};

}  // namespace pages
