#include <QLabel>
#include <QLineEdit>

#include "form/data_channels.h"
#include "pages/live_graphs.h"
#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

// Left: the value boxes, lamps and buttons. Right: the four graphs in two
// rows, each with its column of scale labels on its left.
constexpr int kColumnWidth = 136, kDataLabelWidth = 52, kUnitWidth = 40, kDataRowHeight = 30,
              kDataRowGap = 4;
constexpr int kScaleWidth = 36, kPictureWidth = 396, kPictureHeight = 306, kGraphGap = 4;
constexpr int kGraphsLeft = kColumnWidth + kGraphGap;
// Scale step k sits on picture row 3 + 30 k; the title takes the place of step 0.
constexpr int kScaleStep = 30, kScaleTop = 3, kScaleLabelHeight = 16, kTitleOverlap = 110;

void layoutValues(const PageContext& page, QWidget* frame) {
  form::Form1& f = page.form;
  int y = 12;
  for (const data_channels::Channel& c : data_channels::kChannels) {
    const int i = c.box;
    auto* label = static_cast<QLabel*>(
        page.binder.bind(f.Label23[i], frame, {4, y, kDataLabelWidth, kDataRowHeight}));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const bool unit = f.DataUnit.has(i);
    valueBox(page, frame, f.Text6[i],
             {4 + kDataLabelWidth, y, kColumnWidth - kDataLabelWidth - 4 - (unit ? kUnitWidth : 0),
              kDataRowHeight});
    if (unit) {
      auto* u = static_cast<QLabel*>(
          page.binder.bind(f.DataUnit[i], frame,
                           {kColumnWidth - kUnitWidth + 2, y, kUnitWidth - 2, kDataRowHeight}));
      u->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      u->setWordWrap(false);
    }
    y += kDataRowHeight + kDataRowGap;
  }
  y += 6;
  // The three lamps: small boxes right of their captions.
  for (const data_channels::Lamp& lamp : data_channels::kLamps) {
    auto* caption =
        static_cast<QLabel*>(page.binder.bind(f.Label23[lamp.label], frame, {4, y, 80, 22}));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    valueBox(page, frame, f.Text6[lamp.box], {92, y + 3, 28, 16});
    y += 26;
  }
  y += 8;
  page.binder.bind(f.Command54, frame, {4, y, kColumnWidth - 8, 44});
  y += 52;
  page.binder.bind(f.Command67, frame, {4, y, (kColumnWidth - 12) / 2, 40});
  // The stop button takes the record button's place while a recording runs.
  page.binder.bind(f.CommandStopRecording, frame, {4, y, (kColumnWidth - 12) / 2, 40});
  page.binder.bind(f.Command58, frame,
                   {8 + (kColumnWidth - 12) / 2, y, (kColumnWidth - 12) / 2, 40});
  page.binder.bind(f.ViewerData, frame, {4, y + 46, kColumnWidth - 8, 36});
}

void layoutGraph(const PageContext& page, QWidget* frame, int g, int left, int top) {
  const auto graphs = ::pages::GraphControls::of(page.form);
  page.binder.bind(::pages::graphPicture(graphs, g), frame,
                   {left + kScaleWidth, top, kPictureWidth, kPictureHeight});
  auto place = [&](form::Label& l, int k) {
    auto* w = static_cast<QLabel*>(
        page.binder.bind(l, frame,
                         {left, top + kScaleTop + kScaleStep * k - kScaleLabelHeight / 2,
                          kScaleWidth - 2, kScaleLabelHeight}));
    w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w->setWordWrap(false);
  };
  // The title carries the scale's unit, so it reaches over the picture's top edge.
  auto* title =
      static_cast<QLabel*>(page.binder.bind(::pages::graphTitle(graphs, g), frame,
                                            {left, top + kScaleTop - kScaleLabelHeight / 2,
                                             kScaleWidth + kTitleOverlap, kScaleLabelHeight}));
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  title->setWordWrap(false);
  // On the page's own background, so it reads where it reaches over the picture.
  title->setAutoFillBackground(true);
  for (int k = 1; k <= 10; ++k) place(::pages::graphScale(graphs, g, k), k);
}

}  // namespace

void layoutDiagnosticPage(const PageContext& page) {
  QWidget* frame = bindPage(page, page.form.Frame12);
  layoutValues(page, frame);
  const int right = kGraphsLeft + kScaleWidth + kPictureWidth + kGraphGap;
  const int lower = kScaleLabelHeight + kPictureHeight + kGraphGap;
  const int top = kScaleLabelHeight / 2;
  layoutGraph(page, frame, 0, kGraphsLeft, top);
  layoutGraph(page, frame, 1, right, top);
  layoutGraph(page, frame, 2, kGraphsLeft, lower);
  layoutGraph(page, frame, 3, right, lower);
}

}  // namespace ui::pages
