#pragma once

#include <functional>
#include <string>
#include <vector>

#include "form/control.h"

namespace form {

// A window: itself a control (caption, visible, enabled, geometry), and the
// register of its controls, in the order they were declared.
class Form : public Control {
 public:
  using Observer = std::function<void(Control&, Property)>;

  explicit Form(std::string name) : Control(nullptr, ControlKind::Form, std::move(name)) {}

  const std::vector<Control*>& controls() const { return controls_; }

  // Returns an id for removeObserver.
  int addObserver(Observer observer);
  void removeObserver(int id);

 private:
  friend class Control;
  void enroll(Control& c) { controls_.push_back(&c); }
  void notify(Control& c, Property p);

  std::vector<Control*> controls_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextObserverId_ = 1;
};

}  // namespace form
