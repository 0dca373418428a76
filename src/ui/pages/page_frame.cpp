#include <QFontMetrics>

#include "ui/pages/pages.h"

namespace ui::pages {

QWidget* bindPage(const PageContext& page, form::Frame& frame) {
  QWidget* w = page.binder.bind(frame, page.central, kPageRect);
  w->setAutoFillBackground(true);
  return w;
}

namespace {

// The whole text shows: a long word (" TOO LARGE " in some languages) takes a
// smaller size of the box's font rather than running into its edges.
void fitText(QLineEdit* edit, double full) {
  QFont font = edit->font();
  font.setPointSizeF(full);
  const int room = edit->width() - 8;
  while (font.pointSizeF() > 6 &&
         QFontMetrics(font).horizontalAdvance(edit->text().trimmed()) > room)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  if (font.pointSizeF() != edit->font().pointSizeF()) edit->setFont(font);
}

}  // namespace

QLineEdit* valueBox(const PageContext& page, QWidget* parent, form::TextBox& box,
                    const QRect& rect) {
  auto* edit = static_cast<QLineEdit*>(page.binder.bind(box, parent, rect));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Display only: no caret, no selection (a double click assigns a graph and
  // must not hide the colour it gave under a selection), no edit menu.
  edit->setCursor(Qt::ArrowCursor);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  QObject::connect(edit, &QLineEdit::selectionChanged, edit, [edit] {
    if (edit->hasSelectedText()) edit->deselect();
  });
  const double fullSize = edit->font().pointSizeF();
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [edit, fullSize] { fitText(edit, fullSize); });
  return edit;
}

}  // namespace ui::pages
