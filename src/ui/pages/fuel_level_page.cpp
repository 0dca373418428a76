#include "ui/pages/settings_layout.h"

namespace ui::pages {

using namespace settings;

// The four thresholds, the live sensor voltage below them, the pair beside it.
void layoutFuelLevelPage(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  constexpr int kWidth = 420;
  QWidget* frame = innerFrame(page, container, f.Frame9, {302, 60, kWidth, 300});
  for (int i = 0; i <= 3; ++i) optionRow(page, frame, f.Option3[i], f.Text4[1 + i], i, kWidth);
  const int y = rowTop(4) + 16;
  page.binder.bind(f.Label45, frame, {12, y, 150, kBoxHeight});
  valueBox(page, frame, f.Text1[9], {170, y, kBoxWidth, kBoxHeight});
  pairButtons(page, frame, f.Command42, kWidth - 2 * kPairButton - 22, y + 50);
}

}  // namespace ui::pages
