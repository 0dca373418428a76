#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/color.h"

namespace form {

class Form;

enum class ControlKind {
  Form,
  CommandButton,
  TextBox,
  Label,
  OptionButton,
  CheckBox,
  ComboBox,
  ListBox,
  HScrollBar,
  Frame,
  PictureBox,
  LineShape,
  ProgressBar,
};

enum class Property {
  Text,
  ForeColor,
  BackColor,
  Visible,
  Enabled,
  Value,
  Range,
  Items,
  ListIndex,
  Font,
  Geometry,
  Picture,
  Drawing,
};

// One drawing operation on a picture box, in pixels of the box. A box is
// filled from (x1, y1) to (x2, y2), both corners included.
struct DrawOp {
  enum class Kind { Line, Point, Box } kind = Kind::Line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color;
  int width = 1;
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;
  bool bold = false;
  int charset = 162;  // Turkish; 204 Cyrillic, 161 Greek
};

// The mouse over a picture box, in pixels of the box: a button pressed,
// moved while held, released, or wheel steps (positive away from the user).
struct PointerEvent {
  enum class Kind { Down, Drag, Up, Wheel } kind = Kind::Down;
  int x = 0, y = 0;
  int wheelSteps = 0;
};

// Place in twips (15 twips per pixel).
struct Geometry {
  int left = 0, top = 0, width = 0, height = 0;
};

// One control of a window, as the behaviour code sees it. Texts are the 8-bit
// bytes of the language files; the font's character set says how to draw them.
// Every change notifies the owning form, which the user interface follows.
class Control {
 public:
  Control(Form* owner, ControlKind kind, std::string name, int index = -1, std::string text = {});
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // -1 when not in a control array
  // "Text6(3)", or the plain name outside an array.
  std::string fullName() const;

  // Caption of buttons, labels and frames; text of text and combo boxes.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  Color foreColor() const { return foreColor_; }
  void setForeColor(Color c);
  void setForePalette(int n) { setForeColor(Color::palette(n)); }
  Color backColor() const { return backColor_; }
  void setBackColor(Color c);
  void setBackPalette(int n) { setBackColor(Color::palette(n)); }
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);

  // Scroll bars and progress bars: value within min..max. Option buttons and
  // check boxes keep their state in value as well (0 or 1).
  int value() const { return value_; }
  void setValue(int v);
  int min() const { return min_; }
  int max() const { return max_; }
  void setRange(int min, int max);
  void setMax(int max) { setRange(min_, max); }
  // Scroll bars: how far an arrow click (small) and a click on the track
  // (large) move the value.
  int smallChange() const { return smallChange_; }
  int largeChange() const { return largeChange_; }
  void setChanges(int small, int large);
  bool checked() const { return value_ != 0; }
  void setChecked(bool c) { setValue(c ? 1 : 0); }

  // Combo and list boxes.
  const std::vector<std::string>& items() const { return items_; }
  void addItem(std::string item);
  // An item in a script of its own (a language's name in its own letters):
  // `charset` decodes it instead of the control's font.
  void addItem(std::string item, int charset);
  // The character set that decodes item `i`: its own, or the font's.
  int itemCharset(std::size_t i) const;
  void clearItems();
  int listIndex() const { return listIndex_; }
  void setListIndex(int i);

  const Font& font() const { return font_; }
  void setFont(Font f);
  const Geometry& geometry() const { return geometry_; }
  void setGeometry(Geometry g);
  // Background picture of picture boxes and image controls (a file name).
  const std::string& picture() const { return picture_; }
  void setPicture(std::string file);

  // Picture boxes: lines and points drawn over the background picture;
  // clearDrawing() repaints the box from its background.
  const std::vector<DrawOp>& drawing() const { return drawing_; }
  void drawLine(int x1, int y1, int x2, int y2, Color color, int width = 1);
  void drawPoint(int x, int y, Color color, int width = 1);
  void clearDrawing();
  // Replaces the whole drawing at once: one repaint, however many operations.
  void setDrawing(std::vector<DrawOp> ops);

  // Event handlers the behaviour binds; the user interface (or a test) calls
  // them through the methods below.
  std::function<void()> onClick, onDblClick, onChange, onMouseDown, onMouseUp;
  // Text boxes: the focus left the box (typed text is taken then).
  std::function<void()> onLostFocus;
  // Combo boxes: the list is about to open.
  std::function<void()> onDropDown;
  // Picture boxes: the mouse over the box.
  std::function<void(const PointerEvent&)> onPointer;
  void click() { call(onClick); }
  void dropDown() { call(onDropDown); }
  void dblClick() { call(onDblClick); }
  void mouseDown() { call(onMouseDown); }
  void mouseUp() { call(onMouseUp); }
  void lostFocus() { call(onLostFocus); }
  void pointer(const PointerEvent& e) {
    if (onPointer) onPointer(e);
  }

 protected:
  void changed(Property p);

 private:
  static void call(const std::function<void()>& fn) {
    if (fn) fn();
  }

  Form* owner_;
  ControlKind kind_;
  std::string name_;
  int index_;
  std::string text_;
  Color foreColor_ = Color::buttonText();
  Color backColor_ = Color::buttonFace();
  bool visible_ = true;
  bool enabled_ = true;
  int value_ = 0, min_ = 0, max_ = 100;
  int smallChange_ = 1, largeChange_ = 10;
  std::vector<std::string> items_;
  std::vector<int> itemCharsets_;  // kFontCharset: the font's
  int listIndex_ = -1;
  Font font_;
  Geometry geometry_;
  std::string picture_;
  std::vector<DrawOp> drawing_;
};

template <ControlKind K>
class TypedControl : public Control {
 public:
  TypedControl(Form* owner, std::string name, int index = -1, std::string text = {})
      : Control(owner, K, std::move(name), index, std::move(text)) {}
};

using CommandButton = TypedControl<ControlKind::CommandButton>;
using TextBox = TypedControl<ControlKind::TextBox>;
using Label = TypedControl<ControlKind::Label>;
using OptionButton = TypedControl<ControlKind::OptionButton>;
using CheckBox = TypedControl<ControlKind::CheckBox>;
using ComboBox = TypedControl<ControlKind::ComboBox>;
using ListBox = TypedControl<ControlKind::ListBox>;
using HScrollBar = TypedControl<ControlKind::HScrollBar>;
using Frame = TypedControl<ControlKind::Frame>;
using PictureBox = TypedControl<ControlKind::PictureBox>;
using LineShape = TypedControl<ControlKind::LineShape>;
using ProgressBar = TypedControl<ControlKind::ProgressBar>;

// A control array with the given indices (they need not be contiguous, as
// with Text1(0), Text1(10) .. Text1(15)).
template <class T>
class ControlArray {
 public:
  ControlArray(Form* owner, const std::string& name, std::initializer_list<int> indices) {
    for (int i : indices) {
      if (i >= static_cast<int>(items_.size())) items_.resize(i + 1);
      items_[i] = std::make_unique<T>(owner, name, i);
    }
  }
  // Indices first..last inclusive.
  ControlArray(Form* owner, const std::string& name, int first, int last) {
    items_.resize(last + 1);
    for (int i = first; i <= last; ++i) items_[i] = std::make_unique<T>(owner, name, i);
  }
  T& operator[](int i) { return *items_.at(i); }
  const T& operator[](int i) const { return *items_.at(i); }
  bool has(int i) const { return i >= 0 && i < static_cast<int>(items_.size()) && items_[i]; }
  // The indices the array holds, in order.
  std::vector<int> indices() const {
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
      if (items_[i]) all.push_back(i);
    return all;
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace form
