#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "ui/pages/pages.h"
#include "ui/picture_widget.h"

namespace ui::pages {

namespace {

constexpr QRect kMainPlot{8, 8, 483, 406};
constexpr QRect kZoomPlot{520, 8, 393, 217};

void axisLabel(QWidget* parent, const char* text, const QRect& rect) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(rect);
}

// The design's grid under a plot: a light ground so that both the red and the
// green dots stand out, a line every `dx` and `dy` pixels from the plot's origin
// (MAP 100 mbar, 0 ms at the bottom row `originY`), and a frame.
void plotGrid(QWidget* plot, int dx, int dy, int originY) {
  QPixmap grid(plot->size());
  grid.fill(QColor(0xFA, 0xFA, 0xF6));
  QPainter p(&grid);
  p.setPen(QColor(0xDC, 0xDC, 0xD4));
  for (int x = 0; x < grid.width(); x += dx) p.drawLine(x, 0, x, grid.height());
  for (int y = originY; y >= 0; y -= dy) p.drawLine(0, y, grid.width(), y);
  p.setPen(QColor(0x70, 0x70, 0x70));
  p.drawRect(grid.rect().adjusted(0, 0, -1, -1));
  static_cast<PictureWidget*>(plot)->setBackground(grid);
}

}  // namespace

void layoutRoadPage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame13);
  QWidget* main = page.binder.bind(f.Picture2, frame, kMainPlot);
  plotGrid(main, 50, 40, 404);  // 100 mbar and 2 ms
  page.binder.bind(f.Line13, main, {0, 0, 1, kMainPlot.height()});
  page.binder.bind(f.Line14, main, {0, 404, kMainPlot.width(), 1});
  plotGrid(page.binder.bind(f.Picture8, frame, kZoomPlot), 40, 20, 215);  // 50 mbar and 0.5 ms
  // Design axis labels: MAP along x, petrol time (ms) along y.
  axisLabel(frame, "100", {8, 416, 40, 16});
  axisLabel(frame, "500", {208, 416, 40, 16});
  axisLabel(frame, "1000", {458, 416, 40, 16});
  axisLabel(frame, "20", {494, 8, 24, 16});
  axisLabel(frame, "0", {494, 398, 24, 16});
  axisLabel(frame, "100", {520, 227, 40, 16});
  axisLabel(frame, "500", {840, 227, 40, 16});
  axisLabel(frame, "5", {916, 8, 24, 16});
  axisLabel(frame, "1", {916, 209, 24, 16});

  constexpr int x = 520, y = 250;
  page.binder.bind(f.Combo8, frame, {x, y, 160, 28});
  page.binder.bind(f.Option11[0], frame, {x + 180, y, 100, 28});
  page.binder.bind(f.Option11[1], frame, {x + 290, y, 100, 28});
  page.binder.bind(f.Command45[0], frame, {x, y + 40, 44, 32});
  valueBox(page, frame, f.Text24[1], {x + 50, y + 40, 60, 32});
  page.binder.bind(f.Command45[1], frame, {x + 116, y + 40, 44, 32});
  axisLabel(frame, "M", {x + 166, y + 46, 20, 20});
  page.binder.bind(f.Command47[0], frame, {x + 200, y + 40, 44, 32});
  valueBox(page, frame, f.Text26[1], {x + 250, y + 40, 60, 32});
  page.binder.bind(f.Command47[1], frame, {x + 316, y + 40, 44, 32});
  axisLabel(frame, "Q", {x + 366, y + 46, 20, 20});
  valueBox(page, frame, f.Text5[1], {x, y + 84, 110, 28});
  valueBox(page, frame, f.Text12[1], {x + 120, y + 84, 110, 28});
  valueBox(page, frame, f.Text12[2], {x + 240, y + 84, 110, 28});
  // Units of the petrol time, MAP and engine speed boxes.
  axisLabel(frame, "ms", {x, y + 114, 110, 16});
  axisLabel(frame, "mbar", {x + 120, y + 114, 110, 16});
  axisLabel(frame, "rpm", {x + 240, y + 114, 110, 16});
  static_cast<QLabel*>(page.binder.bind(f.LabelRoadStep, frame, {x, y + 136, 400, 58}))
      ->setWordWrap(true);

  // The fit from the maps: the band cells on the main plot's MAP scale, the
  // button, its result and a note.
  page.binder.bind(f.PictureRoadBands, frame, {kMainPlot.x(), 438, kMainPlot.width(), 21});
  page.binder.bind(f.LabelRoadBands[0], frame, {kMainPlot.right() + 4, 431, 90, 16});
  page.binder.bind(f.LabelRoadBands[1], frame, {kMainPlot.right() + 4, 447, 90, 16});
  page.binder.bind(f.CommandRoadFit, frame, {8, 468, 220, 40});
  page.binder.bind(f.LabelRoadFit, frame, {240, 468, 500, 40});
  if (auto* note =
          qobject_cast<QLabel*>(page.binder.bind(f.LabelRoadFitNote, frame, {8, 512, 1000, 48})))
    note->setWordWrap(true);

  form::CommandButton* buttons[] = {&f.Command35, &f.Command51, &f.Command49,
                                    &f.Command50, &f.Command52, &f.Command66};
  for (int i = 0; i < 6; ++i) page.binder.bind(*buttons[i], frame, {8 + 169 * i, 570, 161, 56});
}

}  // namespace ui::pages
