/*
 * Placement helpers for the settings frames. Each one forwards to the binder with a rectangle
 * built from the shared row, box and button sizes, so the rows of every settings frame line up on
 * the same grid.
 */
#include "ui/pages/settings_layout.h"

#include <QLabel>

namespace ui::pages::settings {

QWidget* innerFrame(const PageContext& page, QWidget* container, form::Frame& frame,
                    const QRect& rect) {
  return page.binder.bind(frame, container, rect);
}

void optionRow(const PageContext& page, QWidget* frame, form::OptionButton& option,
               form::TextBox& box, int row, int width) {
  const int y = rowTop(row);
  // In a 496-wide frame the option spans 12 to 386 and the box spans 392 to 482, leaving 6 pixels
  // between them and 14 pixels before the right edge.
  page.binder.bind(option, frame, {12, y, width - kBoxWidth - 32, kBoxHeight});
  valueBox(page, frame, box, {width - kBoxWidth - 14, y, kBoxWidth, kBoxHeight});
}

void pairButtons(const PageContext& page, QWidget* frame,
                 form::ControlArray<form::CommandButton>& pair, int x, int y) {
  page.binder.bind(pair[0], frame, {x, y, kPairButton, kPairButton - 8});
  page.binder.bind(pair[1], frame, {x + kPairButton + 8, y, kPairButton, kPairButton - 8});
}

}  // namespace ui::pages::settings
