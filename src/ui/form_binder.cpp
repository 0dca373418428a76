/*
 * Mirrors the form model's controls onto Qt widgets and feeds user input back into them. bind
 * creates a widget for each control, records the pairing both ways and pushes every property once;
 * after that, the form's observer calls apply for each changed property. Qt signals and an event
 * filter turn clicks, edits, list picks, pointer and wheel events into calls on the control. Text
 * is converted between the control's character set and UTF-8 wherever it crosses.
 */
#include "ui/form_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

#include "common/codepage.h"
#include "ui/picture_widget.h"

namespace ui {

namespace {

// The size a control's font was given; a caption too long for its button
// takes a smaller size of the same font.
constexpr const char* kFullPointSize = "fullPointSize";

// Captions in some languages are longer than the design's: the whole caption
// of a button or a frame shows, in a smaller size, rather than being cut at
// its edges.
void fitCaption(QWidget* w, const QString& caption) {
  // The size stored when the font was applied is the starting point, so a caption that becomes
  // shorter can grow back rather than only ever shrinking.
  const QVariant full = w->property(kFullPointSize);
  QFont font = w->font();
  if (full.isValid()) font.setPointSizeF(full.toDouble());
  auto widest = [&caption](const QFont& f) {
    int longest = 0;
    // A caption of several lines is measured by its widest line.
    for (const QString& line : caption.split('\n'))
      longest = std::max(longest, QFontMetrics(f).horizontalAdvance(line));
    return longest;
  };
  // Ten pixels are left free; e.g. a 100 pixel button at 9.5 points with a 120 pixel caption steps
  // down by 0.5 points until the caption fits within 90 or the size reaches 6.
  const int room = w->width() - 10;
  while (font.pointSizeF() > 6 && widest(font) > room) font.setPointSizeF(font.pointSizeF() - 0.5);
  if (font != w->font()) w->setFont(font);
}

// Control text is held in the control's code page; decode and encode convert it at the Qt side
// using the font's charset.
QString decode(const form::Control& c, const std::string& bytes) {
  return QString::fromStdString(lang::toUtf8(bytes, c.font().charset));
}

// A list item in its own character set, or else the control's.
QString item(const form::Control& c, std::size_t i) {
  return QString::fromStdString(lang::toUtf8(c.items()[i], c.itemCharset(i)));
}

std::string encode(const form::Control& c, const QString& text) {
  return lang::fromUtf8(text.toStdString(), c.font().charset);
}

// A combo box that tells its control when its list is about to open, so that
// the behaviour can fill the list first. An entry longer than the box (a
// restore point's name) is cut with "…" and shows whole when the box is
// pointed at; Qt already opens the list as wide as its longest entry.
class DropDownComboBox : public QComboBox {
 public:
  DropDownComboBox(form::Control& control, QWidget* parent) : QComboBox(parent), control_(control) {
    // The tooltip follows the current text, so a name cut by the painting can still be read whole
    // by pointing at it.
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
  }
  void showPopup() override {
    control_.dropDown();
    QComboBox::showPopup();
  }

 protected:
  // Qt's own painting, except that an entry too long for the closed box ends
  // in "…": a cut name must not pass for a whole one.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // An editable box shows its text in its line edit, so only a non-editable one has its label
    // elided to the edit field's width.
    if (!isEditable()) {
      const QRect field =
          style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
      option.currentText =
          fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }

 private:
  form::Control& control_;
};

QString cssColour(form::Color c) {
  // Only the low 24 bits form the colour, zero-padded to six hex digits; e.g. a value of 0xFF
  // yields #0000ff.
  return QString("#%1").arg(c.value & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

}  // namespace

FormBinder::FormBinder(form::Form& form) : form_(form) {
  // Every property change on any control of the form reaches apply; the destructor removes this
  // observer again.
  observer_ = form_.addObserver([this](form::Control& c, form::Property p) { apply(c, p); });
}

FormBinder::~FormBinder() {
  form_.removeObserver(observer_);
}

QRect FormBinder::fromTwips(const form::Geometry& g) {
  // Form geometry is in twips, fifteen to a pixel here; e.g. a left of 1200 becomes 80, and since
  // division truncates, 1210 also gives 80.
  return QRect(g.left / 15, g.top / 15, g.width / 15, g.height / 15);
}

QWidget* FormBinder::widgetOf(const form::Control& control) const {
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormBinder::bindWindow(QWidget* window) {
  window_ = window;
  window->setObjectName(QString::fromStdString(form_.name()));
  // The form itself is keyed to the window, so its own property changes reach apply with w equal
  // to window_.
  widgets_[&form_] = window;
  window->setAutoFillBackground(true);
  applyColours(form_, window);
  setWindowEnabled(form_.enabled());
}

// Qt disables every child of a disabled widget, the windows it owns included;
// the prompt opens over a disabled main window and must stay usable, so a
// window's own controls are disabled instead of the window.
void FormBinder::setWindowEnabled(bool enabled) {
  for (QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || child->property(kOutsideForm).toBool()) continue;
    // A control placed straight on the window keeps its own state.
    bool own = true;
    // A child bound to no control counts as enabled; a bound one is enabled only when both the
    // window and its control are.
    for (const auto& [control, widget] : widgets_)
      if (widget == child && control != &form_) own = control->enabled();
    child->setEnabled(enabled && own);
  }
}

QWidget* FormBinder::create(form::Control& c, QWidget* parent) {
  using K = form::ControlKind;
  switch (c.kind()) {
    case K::CommandButton: {
      auto* b = new QPushButton(parent);
      // The lambdas capture the control by reference, so the control must outlive its widget.
      connect(b, &QPushButton::clicked, this, [&c] { c.click(); });
      connect(b, &QPushButton::pressed, this, [&c] { c.mouseDown(); });
      connect(b, &QPushButton::released, this, [&c] { c.mouseUp(); });
      return b;
    }
    case K::TextBox: {
      auto* e = new QLineEdit(parent);
      // textEdited fires only for user edits, not for setText, so apply writing the text back does
      // not loop through here.
      connect(e, &QLineEdit::textEdited, this, [&c](const QString& t) {
        c.setText(encode(c, t));
        if (c.onChange) c.onChange();
      });
      return e;
    }
    case K::Label: {
      auto* l = new QLabel(parent);
      l->setAlignment(Qt::AlignCenter);
      l->setWordWrap(true);
      return l;
    }
    case K::OptionButton: {
      auto* r = new QRadioButton(parent);
      connect(r, &QRadioButton::clicked, this, [&c] { c.setValue(1); });
      return r;
    }
    case K::CheckBox: {
      auto* x = new QCheckBox(parent);
      connect(x, &QCheckBox::clicked, this, [&c](bool on) { c.setValue(on ? 1 : 0); });
      return x;
    }
    case K::ComboBox: {
      auto* box = new DropDownComboBox(c, parent);
      connect(box, &QComboBox::activated, this, [&c, box](int i) {
        // A pick from the list of a box that takes typing is its text too.
        if (box->isEditable() && i >= 0 && i < static_cast<int>(c.items().size()))
          c.setText(c.items()[i]);
        c.setListIndex(i);
      });
      connect(box, &QComboBox::editTextChanged, this, [&c, box](const QString& t) {
        if (box->isEditable()) c.setText(encode(c, t));
      });
      return box;
    }
    case K::ListBox: {
      auto* list = new QListWidget(parent);
      // Refills in apply block this widget's signals, so only the user's row changes reach the
      // control.
      connect(list, &QListWidget::currentRowChanged, this, [&c](int i) { c.setListIndex(i); });
      return list;
    }
    case K::HScrollBar: {
      auto* s = new QScrollBar(Qt::Horizontal, parent);
      connect(s, &QScrollBar::valueChanged, this, [&c](int v) { c.setValue(v); });
      return s;
    }
    case K::Frame: {
      auto* g = new QGroupBox(parent);
      return g;
    }
    case K::PictureBox:
      return new PictureWidget(parent);
    case K::LineShape: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      return line;
    }
    case K::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      return bar;
    }
    case K::Form:
      break;
  }
  return new QWidget(parent);
}

QWidget* FormBinder::bind(form::Control& c, QWidget* parent, const QRect& rect) {
  QWidget* w = create(c, parent);
  w->setObjectName(QString::fromStdString(c.fullName()));
  w->setGeometry(rect);
  // The filter, with the reverse map below, lets the binder see double clicks, focus loss,
  // releases and pointer events of every bound widget.
  w->installEventFilter(this);
  widgets_[&c] = w;
  controls_[w] = &c;
  // Must follow the map entries, because apply finds the widget through widgets_.
  applyAll(c);
  return w;
}

bool FormBinder::eventFilter(QObject* watched, QEvent* event) {
  auto it = controls_.find(watched);
  if (it != controls_.end()) {
    form::Control& c = *it->second;
    // These kinds have no click signal of their own, so a release on an enabled one counts as a
    // click.
    const bool clickable = c.kind() == form::ControlKind::PictureBox ||
                           c.kind() == form::ControlKind::Label ||
                           c.kind() == form::ControlKind::TextBox;
    if (c.kind() == form::ControlKind::PictureBox && c.onPointer) pointer(c, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
      c.dblClick();
    } else if (event->type() == QEvent::FocusOut && c.kind() == form::ControlKind::TextBox) {
      c.lostFocus();
    } else if (clickable && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QWidget*>(watched)->isEnabled()) {
      c.click();
    }
  }
  return QObject::eventFilter(watched, event);
}

void FormBinder::pointer(form::Control& c, QEvent* event) {
  using Kind = form::PointerEvent::Kind;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto* m = static_cast<QMouseEvent*>(event);
      // Only left-button activity is passed on: a press or release of the left button, or a move
      // while it is held.
      if (m->button() != Qt::LeftButton && !(m->buttons() & Qt::LeftButton)) return;
      const Kind kind = event->type() == QEvent::MouseButtonPress     ? Kind::Down
                        : event->type() == QEvent::MouseButtonRelease ? Kind::Up
                                                                      : Kind::Drag;
      const QPoint at = m->position().toPoint();
      c.pointer({kind, at.x(), at.y(), 0});
      return;
    }
    case QEvent::Wheel: {
      const auto* w = static_cast<QWheelEvent*>(event);
      const int delta = w->angleDelta().y();
      if (delta == 0) return;
      // A fine-stepping wheel still moves at least one step.
      const int steps = delta / 120 != 0 ? delta / 120 : (delta > 0 ? 1 : -1);
      const QPoint at = w->position().toPoint();
      c.pointer({Kind::Wheel, at.x(), at.y(), steps});
      return;
    }
    default:
      return;
  }
}

void FormBinder::applyAll(form::Control& c) {
  // Font comes first and itself re-applies Text and Items. BackColor is not listed because
  // ForeColor applies both colours, and the geometry was already set from rect by bind.
  for (form::Property p :
       {form::Property::Font, form::Property::Text, form::Property::ForeColor,
        form::Property::Range, form::Property::Value, form::Property::Items,
        form::Property::ListIndex, form::Property::Picture, form::Property::Drawing,
        form::Property::Visible, form::Property::Enabled})
    apply(c, p);
}

void FormBinder::applyColours(form::Control& c, QWidget* w) {
  // A system colour adds no rule, so the widget keeps its style's own.
  QString css;
  if (!c.foreColor().isSystem()) css += "color: " + cssColour(c.foreColor()) + ";";
  if (!c.backColor().isSystem()) css += "background-color: " + cssColour(c.backColor()) + ";";
  // For the window the background goes into the palette, which autoFillBackground paints; a style
  // sheet on the window would cascade to all its children.
  if (&c == &form_) {
    QPalette pal = w->palette();
    if (!c.backColor().isSystem()) pal.setColor(QPalette::Window, QColor(cssColour(c.backColor())));
    w->setPalette(pal);
    return;
  }
  w->setStyleSheet(css);
}

void FormBinder::apply(form::Control& c, form::Property p) {
  QWidget* w = widgetOf(c);
  // A change to a control not bound yet is ignored; bind applies everything once it is.
  if (!w) return;
  using P = form::Property;
  switch (p) {
    case P::Text: {
      const QString text = decode(c, c.text());
      if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setText(text);
        fitCaption(b, text);
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Text is set only when it differs, which keeps the cursor where it is in a field being
        // typed in.
        if (e->text() != text) e->setText(text);
      } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
        fitCaption(g, text);
      } else if (auto* r = qobject_cast<QRadioButton*>(w))
        r->setText(text);
      else if (auto* x = qobject_cast<QCheckBox*>(w))
        x->setText(text);
      else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
      else if (auto* pic = dynamic_cast<PictureWidget*>(w))
        pic->setHint(text);
      else if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable()) {
        if (box->currentText() != text) {
          // The blocker keeps editTextChanged from writing the text straight back into the
          // control.
          QSignalBlocker block(box);
          box->setEditText(text);
        }
      } else if (w == window_)
        w->setWindowTitle(text);
      break;
    }
    case P::ForeColor:
    case P::BackColor:
      applyColours(c, w);
      break;
    case P::Visible:
      // A control is only shown or hidden; the window is also raised and activated so that it
      // comes to the front when made visible.
      if (w != window_) {
        w->setVisible(c.visible());
      } else if (c.visible()) {
        w->show();
        w->raise();
        w->activateWindow();
      } else {
        w->hide();
      }
      break;
    case P::Enabled:
      if (w == window_)
        setWindowEnabled(c.enabled());
      else
        w->setEnabled(c.enabled());
      break;
    case P::Range:
    case P::Value:
      if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        bar->setRange(c.min(), c.max());
        // The value is clamped to the range, so e.g. 120 on a 0 to 100 bar shows as full.
        bar->setValue(std::clamp(c.value(), c.min(), c.max()));
      } else if (auto* s = qobject_cast<QScrollBar*>(w)) {
        // Signals are blocked so that setting the range or value does not come back through
        // valueChanged as a user change.
        QSignalBlocker block(s);
        s->setRange(c.min(), c.max());
        s->setSingleStep(c.smallChange());
        s->setPageStep(c.largeChange());
        s->setValue(c.value());
      } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        r->setChecked(c.checked());
      } else if (auto* x = qobject_cast<QCheckBox*>(w)) {
        x->setChecked(c.checked());
      }
      break;
    case P::Items:
    case P::ListIndex:
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker block(box);
        box->clear();
        for (std::size_t i = 0; i < c.items().size(); ++i) box->addItem(item(c, i));
        box->setCurrentIndex(c.listIndex());
        // Refilling the list clears what was typed; the control still holds it.
        if (box->isEditable()) box->setEditText(decode(c, c.text()));
        box->setToolTip(box->currentText());
      } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        QSignalBlocker block(list);
        list->clear();
        for (std::size_t i = 0; i < c.items().size(); ++i) list->addItem(item(c, i));
        list->setCurrentRow(c.listIndex());
      }
      break;
    case P::Font: {
      // The design face of most controls is not on this system: the
      // desktop's own face at a readable size stands in for it.
      const bool designFace = c.font().name == "MS Sans Serif";
      QFont font = designFace ? QFont() : QFont(QString::fromStdString(c.font().name));
      font.setBold(c.font().bold);
      font.setPointSizeF(designFace ? std::max(9.5, c.font().size) : c.font().size);
      w->setFont(font);
      w->setProperty(kFullPointSize, font.pointSizeF());
      // Text and Items are re-applied so that captions are refitted and list entries are decoded
      // with the new font's charset.
      apply(c, P::Text);
      apply(c, P::Items);
      break;
    }
    case P::Geometry:
      // The window keeps its own geometry; only controls are moved, and their captions are
      // refitted to the new width.
      if (w != window_) w->setGeometry(fromTwips(c.geometry()));
      if (auto* b = qobject_cast<QPushButton*>(w)) fitCaption(b, b->text());
      if (auto* g = qobject_cast<QGroupBox*>(w)) fitCaption(g, g->title());
      break;
    case P::Picture:
      if (auto* pic = dynamic_cast<PictureWidget*>(w)) {
        if (!c.picture().empty()) pic->setBackground(QPixmap(QString::fromStdString(c.picture())));
        pic->setDrawing(c.drawing());
      }
      break;
    case P::Drawing:
      if (auto* pic = dynamic_cast<PictureWidget*>(w)) pic->setDrawing(c.drawing());
      break;
  }
}

}  // namespace ui
