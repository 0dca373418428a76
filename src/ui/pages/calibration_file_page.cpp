#include <QComboBox>
#include <QLabel>

#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

// One column in the middle of the page: a caption left of each name box, the
// extension after the file name, the status line, then the three buttons.
constexpr int kLeft = 232, kCaptionWidth = 150, kBoxWidth = 360, kRowHeight = 34, kRowGap = 18;
constexpr int kTop = 120, kButtonWidth = 160, kButtonHeight = 48;

}  // namespace

void layoutCalibrationFilePage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame2);
  const int boxLeft = kLeft + kCaptionWidth + 8;
  int y = kTop;
  const std::pair<form::Label*, form::ComboBox*> rows[] = {{&f.Label1[0], &f.Combo1},
                                                           {&f.Label1[1], &f.Combo2},
                                                           {&f.Label1[3], &f.Combo10},
                                                           {&f.Label1[2], &f.Combo3}};
  for (const auto& [caption, box] : rows) {
    auto* label = static_cast<QLabel*>(
        page.binder.bind(*caption, frame, {kLeft, y, kCaptionWidth, kRowHeight}));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* combo =
        static_cast<QComboBox*>(page.binder.bind(*box, frame, {boxLeft, y, kBoxWidth, kRowHeight}));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    y += kRowHeight + kRowGap;
  }
  const int nameRow = y - kRowHeight - kRowGap;
  auto* extension = static_cast<QLabel*>(
      page.binder.bind(f.Label2[0], frame, {boxLeft + kBoxWidth + 6, nameRow, 70, kRowHeight}));
  extension->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  page.binder.bind(f.Label7, frame, {kLeft, y, kCaptionWidth + 8 + kBoxWidth, kRowHeight});
  y += kRowHeight + kRowGap;
  const int buttonsWidth = 3 * kButtonWidth + 2 * 20;
  int x = kLeft + (kCaptionWidth + 8 + kBoxWidth - buttonsWidth) / 2;
  for (form::CommandButton* b : {&f.Command25, &f.Command26, &f.Command27}) {
    page.binder.bind(*b, frame, {x, y, kButtonWidth, kButtonHeight});
    x += kButtonWidth + 20;
  }
  // The job report, under SAVE.
  page.binder.bind(f.CommandReport, frame,
                   {kLeft + (kCaptionWidth + 8 + kBoxWidth - buttonsWidth) / 2,
                    y + kButtonHeight + kRowGap, kButtonWidth, kButtonHeight});
}

}  // namespace ui::pages
