/*
 * Arranges the driving comfort settings in a 2×2 grid of 496×270 frames, each filled by
 * correction(). Each frame gets its option rows with their value boxes, an optional enable check
 * box and the +/- pair in the bottom right corner.
 */
#include "ui/pages/settings_layout.h"

namespace ui::pages {

using namespace settings;

namespace {

constexpr int kWidth = 496, kHeight = 270;

// A correction frame: its option rows, an "Enable" box and the +/- pair.
void correction(const PageContext& page, QWidget* frame, form::ControlArray<form::OptionButton>& o,
                form::ControlArray<form::TextBox>& boxes, std::initializer_list<int> rows,
                form::CheckBox* enable, form::ControlArray<form::CommandButton>& pair) {
  // r counts the rows placed, not the option indices, so rows {0, 2} put option 2 on the second
  // row.
  int r = 0;
  for (int i : rows) optionRow(page, frame, o[i], boxes[i], r++, kWidth);
  const int y = kHeight - kPairButton - 8;
  if (enable) page.binder.bind(*enable, frame, {12, y + 6, 240, kBoxHeight});
  pairButtons(page, frame, pair, kWidth - 2 * kPairButton - 22, y);
}

}  // namespace

// Tip-in and tip-out above, injector preheating and idle below; the cold
// correction frame shares the idle frame's place and is never shown.
void layoutDrivingComfortPage(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  // The columns start at 8 and 516 and the rows at 8 and 286, which leaves 12 pixels between
  // frames across and 8 down.
  const QRect cells[] = {{8, 8, kWidth, kHeight},
                         {kWidth + 20, 8, kWidth, kHeight},
                         {8, kHeight + 16, kWidth, kHeight},
                         {kWidth + 20, kHeight + 16, kWidth, kHeight}};
  correction(page, innerFrame(page, container, f.Frame8[4], cells[0]), f.Option5, f.Text8,
             {0, 1, 2, 3}, &f.Check5, f.Command28);
  correction(page, innerFrame(page, container, f.Frame8[5], cells[1]), f.Option10, f.Text9,
             {0, 1, 2, 3}, &f.Check6, f.Command32);
  correction(page, innerFrame(page, container, f.Frame8[1], cells[2]), f.Option4, f.Text23, {0, 1},
             nullptr, f.Command34);
  QWidget* idle = innerFrame(page, container, f.Frame8[3], cells[3]);
  correction(page, idle, f.Option7, f.Text14, {0, 2}, &f.Check3, f.Command22);
  // The idle frame fills only two option rows, so this check box takes the third row, rowTop(2).
  page.binder.bind(f.Check7, idle, {12, rowTop(2) + 4, kWidth - 24, kBoxHeight});
  correction(page, innerFrame(page, container, f.Frame8[2], cells[3]), f.Option6, f.Text13, {0, 1},
             &f.Check1, f.Command21);
}

}  // namespace ui::pages
