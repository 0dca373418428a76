#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

constexpr int kSliderLeft = 62, kSliderWidth = 200, kEndWidth = 58, kRow = 22;

// One bank's frame: the gain slider (lean to rich) above the offset slider
// (rich to lean), each under its caption; bank 1 shows its changes beside them.
void layoutBank(const PageContext& page, QWidget* screen, int bank, const QRect& rect) {
  form::Form1& f = page.form;
  QWidget* w = page.binder.bind(f.Frame30[bank], screen, rect);
  const int right = kSliderLeft + kSliderWidth + 4;
  for (int row = 0; row <= 1; ++row) {
    const int y = 38 + 50 * row;
    page.binder.bind(f.SliderCaption[2 * bank + row], w, {8, y - 22, 300, 20});
    page.binder.bind(f.SliderEnd[4 * bank + 2 * row], w, {4, y, kEndWidth, kRow});
    page.binder.bind(row == 0 ? f.HScroll1[bank] : f.HScroll2[bank], w,
                     {kSliderLeft, y, kSliderWidth, kRow});
    page.binder.bind(f.SliderEnd[4 * bank + 2 * row + 1], w, {right, y, kEndWidth, kRow});
  }
  if (bank != 0) return;
  for (int i = 0; i <= 1; ++i) {
    valueBox(page, w, f.Text17[i], {right + kEndWidth, 38 + 50 * i, 40, kRow});
    page.binder.bind(f.Label34[i], w, {right + kEndWidth + 42, 38 + 50 * i, 14, kRow});
  }
}

}  // namespace

void layoutManualSliders(const PageContext& page) {
  QWidget* screen = page.binder.widgetOf(page.form.Frame11);
  // Over the phase frames, which the manual calibration hides.
  layoutBank(page, screen, 0, {620, 8, 396, 120});
  layoutBank(page, screen, 1, {620, 136, 396, 120});
}

}  // namespace ui::pages
