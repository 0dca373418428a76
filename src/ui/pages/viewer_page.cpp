/*
 * Places the recording viewer's controls using the lane geometry published by the ViewerPage type,
 * so that this layout and the lanes' drawing agree on where each lane and the time axis sit. For
 * each lane it stacks the scale's top label, a channel selector and the scale's bottom label to
 * the left, then binds the lane itself. Below the lanes come the axis labels, the legend and the
 * hint. On the right are thirteen name and value rows, followed by the open, fit and exit buttons.
 */
#include <QComboBox>
#include <QLabel>

#include "pages/viewer_page.h"
#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

using Viewer = ::pages::ViewerPage;

// Left: each lane's channel list and scale; middle: the lanes and the time
// axis; right: the values at the cursor and the buttons.
constexpr int kLanesLeft = Viewer::kLanesLeft, kLanesTop = Viewer::kLanesTop;
// Distance from one lane's top to the next lane's top.
constexpr int kLaneStep = Viewer::kLaneHeight + Viewer::kLaneGap;
// The right column starts 12 pixels after the lanes and runs to x 1016, 8 pixels short of the
// 1024-wide page.
constexpr int kRightLeft = kLanesLeft + Viewer::kLaneWidth + 12, kRightWidth = 1016 - kRightLeft;
constexpr int kViewerRowHeight = 26, kViewerRowStep = 30;

// Binds a label with the given horizontal alignment, always vertically centred and kept on one
// line.
QLabel* label(const PageContext& page, QWidget* frame, form::Label& l, const QRect& rect,
              Qt::Alignment align) {
  auto* w = static_cast<QLabel*>(page.binder.bind(l, frame, rect));
  w->setAlignment(align | Qt::AlignVCenter);
  w->setWordWrap(false);
  return w;
}

}  // namespace

void layoutViewerPage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.ViewerFrame);
  label(page, frame, f.ViewerFile, {kLanesLeft, 16, Viewer::kLaneWidth, 24}, Qt::AlignLeft);
  for (int k = 0; k < Viewer::kLanes; ++k) {
    const int top = kLanesTop + k * kLaneStep;
    // The scale's ends beside the lane's top and bottom, the channel list between.
    label(page, frame, f.ViewerTop[k], {4, top - 2, kLanesLeft - 10, 18}, Qt::AlignRight);
    // The channel list sits (kLaneHeight - 26) / 2 below the lane's top, which centres it on the
    // lane.
    page.binder.bind(
        f.ViewerChannel[k], frame,
        {4, top + (Viewer::kLaneHeight - kViewerRowHeight) / 2, kLanesLeft - 8, kViewerRowHeight});
    label(page, frame, f.ViewerBottom[k], {4, top + Viewer::kLaneHeight - 16, kLanesLeft - 10, 18},
          Qt::AlignRight);
    QWidget* lane = page.binder.bind(f.ViewerLane[k], frame,
                                     {kLanesLeft, top, Viewer::kLaneWidth, Viewer::kLaneHeight});
    lane->setCursor(Qt::CrossCursor);
  }
  // Every axis label is bound on the same rectangle at the lanes' left edge.
  const int axisTop = Viewer::kAxisTop;
  // The page moves each label to its round time.
  for (int i = 0; i < Viewer::kAxisLabels; ++i)
    label(page, frame, f.ViewerAxis[i],
          {kLanesLeft, axisTop, Viewer::kAxisWidth, Viewer::kAxisHeight}, Qt::AlignHCenter);
  label(page, frame, f.ViewerLegend, {kLanesLeft, axisTop + 26, 110, 24}, Qt::AlignHCenter);
  label(page, frame, f.ViewerHint, {kLanesLeft + 120, axisTop + 26, Viewer::kLaneWidth - 120, 24},
        Qt::AlignLeft);

  // Name and value split the right column in half, with a 4-pixel gap between them.
  const int nameWidth = kRightWidth / 2 - 2;
  // Thirteen rows, c = 0 to 12, each 30 pixels below the last.
  for (int c = 0; c <= 12; ++c) {
    const int top = kLanesTop + c * kViewerRowStep;
    label(page, frame, f.ViewerName[c], {kRightLeft, top, nameWidth, kViewerRowHeight},
          Qt::AlignLeft)
        ->setIndent(4);
    valueBox(page, frame, f.ViewerValue[c],
             {kRightLeft + nameWidth + 4, top, kRightWidth - nameWidth - 4, kViewerRowHeight});
  }
  // The buttons start at the place a fourteenth row would take, plus 12 pixels.
  const int buttonsTop = kLanesTop + 13 * kViewerRowStep + 12;
  const int half = kRightWidth / 2 - 2;
  page.binder.bind(f.ViewerOpen, frame, {kRightLeft, buttonsTop, half, 44});
  page.binder.bind(f.ViewerFit, frame, {kRightLeft + half + 4, buttonsTop, half, 44});
  // The exit button lines up with the time axis, not with the buttons above, and spans the whole
  // right column.
  page.binder.bind(f.ViewerExit, frame, {kRightLeft, axisTop + 6, kRightWidth, 44});
}

}  // namespace ui::pages
