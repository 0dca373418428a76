#include "ui/pages/pages.h"

namespace ui::pages {

QWidget* bindPage(const PageContext& page, form::Frame& frame) {
  QWidget* w = page.binder.bind(frame, page.central, kPageRect);
  w->setAutoFillBackground(true);
  return w;
}

}  // namespace ui::pages
