/*
 * Lays out the lambda settings in two frames. On the left, a 600-pixel sensor frame holds the
 * three sensor options and its readings; on the right, a 396-pixel RPM frame starts at x 620. All
 * rows come from rowTop, so the content sits on the shared settings grid.
 */
#include <QLabel>

#include "ui/pages/settings_layout.h"

namespace ui::pages {

using namespace settings;

// The sensor and its OEM calibration on the left, the RPM signal on the right.
void layoutLambdaPage(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  constexpr int kWidth = 600;
  QWidget* sensor = innerFrame(page, container, f.Frame3, {8, 8, kWidth, 560});
  // The options fill rows 0–2 and row 3 stays empty. The readings take rows 4–6, the button row 8
  // and the note row 10.
  for (int i = 0; i <= 2; ++i)
    page.binder.bind(f.Option8[i], sensor, {16, rowTop(i), 280, kBoxHeight});
  // Every label placed through this helper is right-aligned, the unit labels included.
  auto label = [&](form::Label& l, const QRect& r) {
    static_cast<QLabel*>(page.binder.bind(l, sensor, r))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  // The boxes start at 358 (16 + 330 + 12). The unit labels follow 4 and 88 pixels past each box's
  // right edge.
  const int left = 16, captionWidth = 330, boxLeft = left + captionWidth + 12;
  // Live sensor reading, then the two typed pressures with the reading taken at each.
  label(f.Label15[2], {left, rowTop(4), captionWidth, kBoxHeight});
  valueBox(page, sensor, f.Text12[3], {boxLeft, rowTop(4), kBoxWidth, kBoxHeight});
  label(f.Label15[3], {boxLeft + kBoxWidth + 4, rowTop(4), 40, kBoxHeight});
  label(f.Label15[7], {left, rowTop(5), captionWidth, kBoxHeight});
  page.binder.bind(f.Text12[5], sensor, {boxLeft, rowTop(5), kBoxWidth, kBoxHeight});
  label(f.Label15[5], {boxLeft + kBoxWidth + 4, rowTop(5), 80, kBoxHeight});
  label(f.Label15[8], {boxLeft + kBoxWidth + 88, rowTop(5), 40, kBoxHeight});
  label(f.Label15[4], {left, rowTop(6), captionWidth, kBoxHeight});
  page.binder.bind(f.Text12[4], sensor, {boxLeft, rowTop(6), kBoxWidth, kBoxHeight});
  label(f.Label15[6], {boxLeft + kBoxWidth + 4, rowTop(6), 80, kBoxHeight});
  label(f.Label15[9], {boxLeft + kBoxWidth + 88, rowTop(6), 40, kBoxHeight});
  page.binder.bind(f.Command37, sensor, {left, rowTop(8), 200, 48});
  page.binder.bind(f.Label15[0], sensor, {left, rowTop(10), kWidth - 32, 72});

  QWidget* rpm = innerFrame(page, container, f.Frame14, {kWidth + 20, 8, 396, 560});
  for (int i = 0; i <= 1; ++i)
    page.binder.bind(f.Option12[i], rpm, {16, rowTop(i), 360, kBoxHeight});
  page.binder.bind(f.Label8, rpm, {16, rowTop(3), 80, kBoxHeight});
  valueBox(page, rpm, f.Text5[0], {104, rowTop(3), 120, kBoxHeight});
  // On screen the two buttons appear in reverse index order, with index 1 on the left.
  page.binder.bind(f.Command53[1], rpm, {16, rowTop(5), 170, 44});
  page.binder.bind(f.Command53[0], rpm, {206, rowTop(5), 170, 44});
  page.binder.bind(f.Label15[1], rpm, {16, rowTop(7), 360, 72});
}

}  // namespace ui::pages
