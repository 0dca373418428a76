/*
 * Lays out the calibration file page: four rows of a caption with a name box, the extension after
 * the last name, a status line, three buttons, and the report button below the first of them.
 * Every position is derived from the constants, so moving kFileLeft or widening a box shifts the
 * whole column with it.
 */
#include <QComboBox>
#include <QLabel>

#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

// One column in the middle of the page: a caption left of each name box, the
// extension after the file name, the status line, then the three buttons.
constexpr int kFileLeft = 232, kFileCaptionWidth = 150, kFileBoxWidth = 360, kFileRowHeight = 34,
              kFileRowGap = 18;
constexpr int kFileTop = 120, kFileButtonWidth = 160, kFileButtonHeight = 48;

}  // namespace

void layoutCalibrationFilePage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame2);
  const int boxLeft = kFileLeft + kFileCaptionWidth + 8;
  int y = kFileTop;
  const std::pair<form::Label*, form::ComboBox*> rows[] = {{&f.Label1[0], &f.Combo1},
                                                           {&f.Label1[1], &f.Combo2},
                                                           {&f.Label1[3], &f.Combo10},
                                                           {&f.Label1[2], &f.Combo3}};
  // Each row moves y down by 52 (34 + 18), which puts the rows at 120, 172, 224 and 276 and leaves
  // y at 328 for the status line. The boxes are editable so a name can be typed, and NoInsert
  // keeps typed names out of the list.
  for (const auto& [caption, box] : rows) {
    auto* label = static_cast<QLabel*>(
        page.binder.bind(*caption, frame, {kFileLeft, y, kFileCaptionWidth, kFileRowHeight}));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* combo = static_cast<QComboBox*>(
        page.binder.bind(*box, frame, {boxLeft, y, kFileBoxWidth, kFileRowHeight}));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    y += kFileRowHeight + kFileRowGap;
  }
  // This steps back one row to 276, the last row (Label1[2] with Combo3). The extension therefore
  // sits at x 756, just right of that box.
  const int nameRow = y - kFileRowHeight - kFileRowGap;
  auto* extension = static_cast<QLabel*>(page.binder.bind(
      f.Label2[0], frame, {boxLeft + kFileBoxWidth + 6, nameRow, 70, kFileRowHeight}));
  extension->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  page.binder.bind(f.Label7, frame,
                   {kFileLeft, y, kFileCaptionWidth + 8 + kFileBoxWidth, kFileRowHeight});
  y += kFileRowHeight + kFileRowGap;
  const int buttonsWidth = 3 * kFileButtonWidth + 2 * 20;
  // Centres the 520-pixel row of buttons under the 518-pixel caption-plus-box width: 232 + (518 −
  // 520) / 2 = 231. The buttons land at 231, 411 and 591, and the report button reuses 231.
  int x = kFileLeft + (kFileCaptionWidth + 8 + kFileBoxWidth - buttonsWidth) / 2;
  for (form::CommandButton* b : {&f.Command25, &f.Command26, &f.Command27}) {
    page.binder.bind(*b, frame, {x, y, kFileButtonWidth, kFileButtonHeight});
    x += kFileButtonWidth + 20;
  }
  // The job report, under SAVE.
  page.binder.bind(f.CommandReport, frame,
                   {kFileLeft + (kFileCaptionWidth + 8 + kFileBoxWidth - buttonsWidth) / 2,
                    y + kFileButtonHeight + kFileRowGap, kFileButtonWidth, kFileButtonHeight});
}

}  // namespace ui::pages
