#pragma once

#include <QLineEdit>
#include <QRect>

#include "ui/pages/pages.h"

// Pieces shared by the layouts of the settings pages inside Frame1.
namespace ui::pages::settings {

inline constexpr int kRow = 34, kBoxWidth = 90, kBoxHeight = 28, kPairButton = 44;

// An inner frame of Frame1 at `rect`; returns the widget its controls go into.
QWidget* innerFrame(const PageContext& page, QWidget* container, form::Frame& frame,
                    const QRect& rect);
// Option `i` with its value box on row `row` of a frame `width` wide.
void optionRow(const PageContext& page, QWidget* frame, form::OptionButton& option,
               form::TextBox& box, int row, int width);
// A +/- pair side by side at (x, y).
void pairButtons(const PageContext& page, QWidget* frame,
                 form::ControlArray<form::CommandButton>& pair, int x, int y);
// The top of row `row` inside a frame.
inline int rowTop(int row) {
  return 26 + row * kRow;
}

}  // namespace ui::pages::settings
