/*
 * Every setter stores its new value and calls changed(), which passes the control and property to
 * each observer of the owning Form. The value and list-index setters then also fire the bound
 * handlers. Forms register each control as it is built and keep observers under integer ids. A
 * Form has no owner, so its own changes reach its observers through a cast to Form.
 */
#include "form/control.h"

#include "form/form.h"

namespace form {

Control::Control(Form* owner, ControlKind kind, std::string name, int index, std::string text)
    : owner_(owner), kind_(kind), name_(std::move(name)), index_(index), text_(std::move(text)) {
  // Enrolling here keeps Form::controls() in declaration order; a control with a null owner is
  // registered nowhere.
  if (owner_) owner_->enroll(*this);
}

std::string Control::fullName() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::changed(Property p) {
  if (owner_)
    owner_->notify(*this, p);
  else if (kind_ == ControlKind::Form)
    static_cast<Form*>(this)->notify(*this, p);
}

void Control::setText(std::string text) {
  // Equal values return early, so observers only hear of real changes; setFont, setGeometry,
  // setPicture and the drawing calls notify every time.
  if (text == text_) return;
  text_ = std::move(text);
  changed(Property::Text);
}

void Control::setForeColor(Color c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  changed(Property::ForeColor);
}

void Control::setBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  changed(Property::BackColor);
}

void Control::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  changed(Property::Visible);
}

void Control::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  changed(Property::Enabled);
}

void Control::setValue(int v) {
  if (v == value_) return;
  value_ = v;
  changed(Property::Value);
  // As in the toolkit the behaviour was designed for: setting a value from
  // code raises the same event as the user's change.
  if (kind_ == ControlKind::CheckBox || kind_ == ControlKind::OptionButton) {
    // An option button fires onClick only when it is set to nonzero, a check box on every change;
    // other kinds fire onChange.
    if (v != 0 || kind_ == ControlKind::CheckBox) call(onClick);
  } else {
    call(onChange);
  }
}

void Control::setRange(int min, int max) {
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  changed(Property::Range);
}

void Control::setChanges(int small, int large) {
  if (small == smallChange_ && large == largeChange_) return;
  smallChange_ = small;
  largeChange_ = large;
  // This reports Property::Range, the same as setRange, so the property alone does not tell a step
  // change from a limit change.
  changed(Property::Range);
}

namespace {
constexpr int kFontCharset = -1;
}  // namespace

void Control::addItem(std::string item) {
  addItem(std::move(item), kFontCharset);
}

void Control::addItem(std::string item, int charset) {
  items_.push_back(std::move(item));
  itemCharsets_.push_back(charset);
  changed(Property::Items);
}

int Control::itemCharset(std::size_t i) const {
  // An index past the stored charsets, or an item added without one, falls back to the font's
  // charset at call time, so a later setFont changes it.
  const int own = i < itemCharsets_.size() ? itemCharsets_[i] : kFontCharset;
  return own == kFontCharset ? font_.charset : own;
}

void Control::clearItems() {
  items_.clear();
  itemCharsets_.clear();
  // The selection is reset to none together with the items, but only Items is reported.
  listIndex_ = -1;
  changed(Property::Items);
}

void Control::setListIndex(int i) {
  if (i == listIndex_) return;
  listIndex_ = i;
  changed(Property::ListIndex);
  // Observers are told first; then onClick fires, for combo and list boxes only.
  if (onClick && (kind_ == ControlKind::ComboBox || kind_ == ControlKind::ListBox)) onClick();
}

void Control::setFont(Font f) {
  font_ = std::move(f);
  changed(Property::Font);
}

void Control::setGeometry(Geometry g) {
  geometry_ = g;
  changed(Property::Geometry);
}

void Control::setPicture(std::string file) {
  picture_ = std::move(file);
  // A new picture drops everything drawn over the old one.
  drawing_.clear();
  changed(Property::Picture);
}

void Control::drawLine(int x1, int y1, int x2, int y2, Color color, int width) {
  drawing_.push_back({DrawOp::Kind::Line, x1, y1, x2, y2, color, width});
  changed(Property::Drawing);
}

void Control::drawPoint(int x, int y, Color color, int width) {
  // A point is stored with both corners at (x, y).
  drawing_.push_back({DrawOp::Kind::Point, x, y, x, y, color, width});
  changed(Property::Drawing);
}

void Control::clearDrawing() {
  drawing_.clear();
  changed(Property::Drawing);
}

void Control::setDrawing(std::vector<DrawOp> ops) {
  drawing_ = std::move(ops);
  changed(Property::Drawing);
}

int Form::addObserver(Observer observer) {
  observers_.emplace_back(nextObserverId_, std::move(observer));
  // Ids start at 1 and only grow, so a removed id is never handed out again.
  return nextObserverId_++;
}

void Form::removeObserver(int id) {
  std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void Form::notify(Control& c, Property p) {
  // Observers run in the order they were added.
  for (auto& [id, observer] : observers_) observer(c, p);
}

}  // namespace form
