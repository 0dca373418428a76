#include "ui/pages/pages.h"

namespace ui::pages {

QWidget* bindPage(const PageContext& page, form::Frame& frame) {
  QWidget* w = page.binder.bind(frame, page.central, kPageRect);
  w->setAutoFillBackground(true);
  return w;
}

QLineEdit* valueBox(const PageContext& page, QWidget* parent, form::TextBox& box,
                    const QRect& rect) {
  auto* edit = static_cast<QLineEdit*>(page.binder.bind(box, parent, rect));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

}  // namespace ui::pages
