#include <QListWidget>

#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

// The points on the left with RESTORE under them; the two sources, COMPARE
// and the differences on the right; the status line and ÇIKIŞ at the foot.
constexpr int kRestoreMargin = 24, kRestoreTop = 40, kRestoreGap = 16, kRestoreRowHeight = 34;
constexpr int kPointsWidth = 470, kListHeight = 470, kRestoreButtonWidth = 180,
              kRestoreButtonHeight = 44;

}  // namespace

void layoutRestorePage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.FrameRestore);
  // A point's whole name shows, over two lines where it must.
  auto* points = static_cast<QListWidget*>(page.binder.bind(
      f.ListRestorePoints, frame, {kRestoreMargin, kRestoreTop, kPointsWidth, kListHeight}));
  points->setWordWrap(true);
  points->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int buttonsTop = kRestoreTop + kListHeight + kRestoreGap;
  page.binder.bind(f.CommandRestore, frame,
                   {kRestoreMargin, buttonsTop, kRestoreButtonWidth, kRestoreButtonHeight});

  const int right = kRestoreMargin + kPointsWidth + kRestoreGap;
  const int rightWidth = kPageRect.width() - right - kRestoreMargin;
  // One source a row, each the whole width: a point's name is not cut.
  page.binder.bind(f.ComboCompareA, frame, {right, kRestoreTop, rightWidth, kRestoreRowHeight});
  page.binder.bind(f.ComboCompareB, frame,
                   {right, kRestoreTop + kRestoreRowHeight + 4, rightWidth, kRestoreRowHeight});
  const int listTop = kRestoreTop + 2 * kRestoreRowHeight + 4 + kRestoreGap;
  auto* differences = static_cast<QListWidget*>(page.binder.bind(
      f.ListDifferences, frame, {right, listTop, rightWidth, kRestoreTop + kListHeight - listTop}));
  differences->setWordWrap(true);
  page.binder.bind(f.CommandCompare, frame,
                   {right, buttonsTop, kRestoreButtonWidth, kRestoreButtonHeight});
  page.binder.bind(f.LabelRestoreStatus, frame,
                   {right + kRestoreButtonWidth + kRestoreGap, buttonsTop,
                    rightWidth - 2 * (kRestoreButtonWidth + kRestoreGap), kRestoreButtonHeight});
  page.binder.bind(f.CommandRestoreExit, frame,
                   {kPageRect.width() - kRestoreMargin - kRestoreButtonWidth, buttonsTop,
                    kRestoreButtonWidth, kRestoreButtonHeight});
}

}  // namespace ui::pages
