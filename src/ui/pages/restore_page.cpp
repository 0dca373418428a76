#include <QListWidget>

#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

// The points on the left with RESTORE under them; the two sources, COMPARE
// and the differences on the right; the status line and ÇIKIŞ at the foot.
constexpr int kMargin = 24, kTop = 40, kGap = 16, kRowHeight = 34;
constexpr int kPointsWidth = 470, kListHeight = 470, kButtonWidth = 180, kButtonHeight = 44;

}  // namespace

void layoutRestorePage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.FrameRestore);
  page.binder.bind(f.ListRestorePoints, frame, {kMargin, kTop, kPointsWidth, kListHeight});
  const int buttonsTop = kTop + kListHeight + kGap;
  page.binder.bind(f.CommandRestore, frame, {kMargin, buttonsTop, kButtonWidth, kButtonHeight});

  const int right = kMargin + kPointsWidth + kGap;
  const int rightWidth = kPageRect.width() - right - kMargin;
  // One source a row, each the whole width: a point's name is not cut.
  page.binder.bind(f.ComboCompareA, frame, {right, kTop, rightWidth, kRowHeight});
  page.binder.bind(f.ComboCompareB, frame, {right, kTop + kRowHeight + 4, rightWidth, kRowHeight});
  const int listTop = kTop + 2 * kRowHeight + 4 + kGap;
  auto* differences = static_cast<QListWidget*>(page.binder.bind(
      f.ListDifferences, frame, {right, listTop, rightWidth, kTop + kListHeight - listTop}));
  differences->setWordWrap(true);
  page.binder.bind(f.CommandCompare, frame, {right, buttonsTop, kButtonWidth, kButtonHeight});
  page.binder.bind(f.LabelRestoreStatus, frame,
                   {right + kButtonWidth + kGap, buttonsTop, rightWidth - 2 * (kButtonWidth + kGap),
                    kButtonHeight});
  page.binder.bind(
      f.CommandRestoreExit, frame,
      {kPageRect.width() - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight});
}

}  // namespace ui::pages
