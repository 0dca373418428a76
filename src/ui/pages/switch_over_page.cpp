#include "ui/pages/settings_layout.h"

namespace ui::pages {

using namespace settings;

// Petrol to gas on the left, gas to petrol on the right.
void layoutSwitchOverPage(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  constexpr int kWidth = 496;
  QWidget* toGas = innerFrame(page, container, f.Frame7, {8, 8, kWidth, 320});
  const std::pair<int, int> rows[] = {{5, 4}, {6, 5}, {7, 6}, {8, 7}};
  for (int r = 0; r < 4; ++r)
    optionRow(page, toGas, f.Option1[rows[r].first], f.Text2[rows[r].second], r, kWidth);
  // The switch-over condition is a word, not a number: its box is wider.
  constexpr int kWordBox = 220;
  page.binder.bind(f.Option1[9], toGas, {12, rowTop(4), kWidth - kWordBox - 32, kBoxHeight});
  valueBox(page, toGas, f.Text2[0], {kWidth - kWordBox - 14, rowTop(4), kWordBox, kBoxHeight});
  page.binder.bind(f.Check4, toGas, {12, rowTop(5) + 4, kWidth - 24, kBoxHeight});
  pairButtons(page, toGas, f.Command36, kWidth - 2 * kPairButton - 22, rowTop(6) + 8);

  QWidget* toPetrol = innerFrame(page, container, f.Frame8[0], {kWidth + 20, 8, kWidth, 320});
  const std::pair<int, int> petrolRows[] = {{0, 4}, {1, 5}, {2, 0}};
  for (int r = 0; r < 3; ++r)
    optionRow(page, toPetrol, f.Option2[petrolRows[r].first], f.Text3[petrolRows[r].second], r,
              kWidth);
  pairButtons(page, toPetrol, f.Command39, kWidth - 2 * kPairButton - 22, rowTop(6) + 8);
}

}  // namespace ui::pages
