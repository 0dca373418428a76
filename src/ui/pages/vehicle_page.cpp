/*
 * Lays out the vehicle settings frame as rows of right-aligned captions with a value box, combo,
 * slider or check beside each at x 330, one row per rowTop step (row r at 26 + 34·r). It then
 * binds the detection frame into the same settings container, not into the vehicle frame, so the
 * two frames are siblings covering overlapping areas.
 */
#include <QComboBox>
#include <QLabel>

#include "ui/pages/settings_layout.h"

namespace ui::pages {

using namespace settings;

namespace {

constexpr int kVehicleLabelWidth = 300, kFieldLeft = 330, kFieldWidth = 260;

// Captions end at x 316, 14 pixels before the fields at kFieldLeft 330, and the right alignment
// puts each caption's last letter against that gap.
QLabel* caption(const PageContext& page, QWidget* frame, form::Label& label, int row) {
  auto* l = static_cast<QLabel*>(
      page.binder.bind(label, frame, {16, rowTop(row), kVehicleLabelWidth, kBoxHeight}));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// The detection frame takes the vehicle frame's place while it shows.
void layoutDetectionFrame(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  QWidget* frame = innerFrame(page, container, f.Frame6, {112, 40, 800, 420});
  // The three label and value rows start at row 1, leaving row 0 empty; each value is
  // left-aligned, overriding the right alignment that valueBox sets.
  for (int i = 0; i <= 2; ++i) {
    auto* l = static_cast<QLabel*>(
        page.binder.bind(f.Label44[i], frame, {16, rowTop(i + 1), kVehicleLabelWidth, kBoxHeight}));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueBox(page, frame, f.Text10[i], {kFieldLeft, rowTop(i + 1), 420, kBoxHeight})
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  page.binder.bind(f.Label19, frame, {16, rowTop(5), 768, 56});
  page.binder.bind(f.Command30, frame, {240, 340, 150, 48});
  page.binder.bind(f.Command33, frame, {410, 340, 150, 48});
}

}  // namespace

// Captions right-aligned on the left, the values and editors beside them.
void layoutVehiclePage(const PageContext& page, QWidget* container) {
  form::Form1& f = page.form;
  QWidget* frame = innerFrame(page, container, f.Frame32, {112, 8, 800, 560});
  // A field on row `row`; for example, at(6, 100) gives {330, 230, 100, 28}.
  auto at = [&](int row, int width = kFieldWidth) {
    return QRect{kFieldLeft, rowTop(row), width, kBoxHeight};
  };
  caption(page, frame, f.Label17[1], 0);
  valueBox(page, frame, f.Text12[0], at(0))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The button is 36 high against the 28-high row and raised 4, so it is centred on the row; it
  // sits 12 pixels right of the 260-wide field.
  page.binder.bind(f.Command69, frame, {kFieldLeft + kFieldWidth + 12, rowTop(0) - 4, 170, 36});
  caption(page, frame, f.Label17[7], 1);
  valueBox(page, frame, f.Text24[0], at(1, 100));
  caption(page, frame, f.Label17[4], 2);
  valueBox(page, frame, f.Text18, at(2, 100));
  caption(page, frame, f.Label17[2], 3);
  page.binder.bind(f.Combo9, frame, at(3));
  caption(page, frame, f.Label17[0], 4);
  page.binder.bind(f.Combo7, frame, at(4));
  caption(page, frame, f.Label17[5], 5);
  page.binder.bind(f.Combo6, frame, at(5, 100));
  caption(page, frame, f.Label17[6], 6);
  valueBox(page, frame, f.Text7[2], at(6, 100));
  // The pair buttons are 36 high, so raising them 4 centres them on the row; they start 12 pixels
  // right of the 100-wide value box.
  pairButtons(page, frame, f.Command70, kFieldLeft + 112, rowTop(6) - 4);
  caption(page, frame, f.Label17[3], 7);
  page.binder.bind(f.HScroll4, frame, at(7));
  // The slider takes the full field width, and its value box follows 12 pixels to the right, lined
  // up with Command69 above.
  valueBox(page, frame, f.Text7[0], {kFieldLeft + kFieldWidth + 12, rowTop(7), 100, kBoxHeight});
  caption(page, frame, f.Label17[9], 8);
  page.binder.bind(f.HScroll5, frame, at(8));
  valueBox(page, frame, f.Text7[1], {kFieldLeft + kFieldWidth + 12, rowTop(8), 100, kBoxHeight});
  caption(page, frame, f.Label17[10], 9);
  page.binder.bind(f.Check8, frame, at(9));
  caption(page, frame, f.Label17[8], 10);
  page.binder.bind(f.Check9, frame, at(10));
  layoutDetectionFrame(page, container);
}

}  // namespace ui::pages
