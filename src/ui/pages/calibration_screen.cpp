#include <QLabel>
#include <QLineEdit>

#include "pages/model_captions.h"
#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

constexpr int kScreenCaptionWidth = 110, kScreenBoxWidth = 130, kScreenRowHeight = 32,
              kScreenRowStep = 40;
// The controller values page opens over the error column and the phase
// frames; the parameters page below the results, over the cylinder boxes and
// the automatic calibration's message.
constexpr QRect kSubPageRect{330, 8, 686, 330};
constexpr QRect kParametersRect{8, 250, 1008, 142};

void caption(const PageContext& page, QWidget* parent, form::Label& label, const QRect& rect) {
  static_cast<QLabel*>(page.binder.bind(label, parent, rect))
      ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A caption that names a value of the model; the same in every language.
void modelCaption(QWidget* parent, const char* text, const QRect& rect) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(rect);
}

// Left: the live values of the stream, one row each.
void layoutLiveValues(const PageContext& page, QWidget* frame) {
  form::Form1& f = page.form;
  const std::pair<form::Label*, int> rows[] = {{&f.Label38[6], 6}, {&f.Label37[0], 0},
                                               {&f.Label37[8], 5}, {&f.Label37[3], 1},
                                               {&f.Label37[5], 7}, {&f.Label37[2], 3}};
  int y = 12;
  for (const auto& [label, box] : rows) {
    caption(page, frame, *label, {8, y, kScreenCaptionWidth, kScreenRowHeight});
    valueBox(page, frame, f.Text21[box],
             {8 + kScreenCaptionWidth, y, kScreenBoxWidth, kScreenRowHeight});
    y += kScreenRowStep;
  }
}

// Middle: the error of the bank, its verdict and the change of M or Q.
void layoutResults(const PageContext& page, QWidget* frame) {
  form::Form1& f = page.form;
  constexpr int x = 280, box = x + kScreenCaptionWidth, percent = box + kScreenBoxWidth + 4;
  caption(page, frame, f.Label37[1], {x, 12, kScreenCaptionWidth, kScreenRowHeight});
  valueBox(page, frame, f.Text21[2], {box, 12, kScreenBoxWidth, kScreenRowHeight});
  caption(page, frame, f.Label40[2], {percent, 12, 20, kScreenRowHeight});
  valueBox(page, frame, f.Text21[8],
           {x, 52, kScreenCaptionWidth + kScreenBoxWidth, kScreenRowHeight})
      ->setAlignment(Qt::AlignCenter);
  caption(page, frame, f.Label37[7], {x, 92, kScreenCaptionWidth, kScreenRowHeight});
  caption(page, frame, f.Label37[4], {x, 92, kScreenCaptionWidth, kScreenRowHeight});
  valueBox(page, frame, f.Text21[4], {box, 92, kScreenBoxWidth, kScreenRowHeight});
  caption(page, frame, f.Label40[3], {percent, 92, 20, kScreenRowHeight});
  caption(page, frame, f.Label37[9], {x, 132, kScreenCaptionWidth, kScreenRowHeight});
  valueBox(page, frame, f.Text21[9], {box, 132, kScreenBoxWidth, kScreenRowHeight});
  caption(page, frame, f.Label40[1], {percent, 132, 20, kScreenRowHeight});
  caption(page, frame, f.Label40[0], {x, 172, kScreenCaptionWidth, kScreenRowHeight});
  valueBox(page, frame, f.Text21[10], {box, 172, kScreenBoxWidth, kScreenRowHeight})
      ->setAlignment(Qt::AlignCenter);
}

// Right: the four phases, petrol above gas, without load left of with load.
void layoutPhases(const PageContext& page, QWidget* frame) {
  form::Form1& f = page.form;
  struct Phase {
    form::Frame* frame;
    form::Label* ok;
    form::CommandButton* choose;
    QRect rect;
  };
  const Phase phases[] = {{&f.Frame19, &f.Label55, &f.Command43, {660, 8, 174, 110}},
                          {&f.Frame20, &f.Label56, &f.Command44, {842, 8, 174, 110}},
                          {&f.Frame23, &f.Label61, nullptr, {660, 126, 174, 110}},
                          {&f.Frame24, &f.Label29, nullptr, {842, 126, 174, 110}}};
  for (const Phase& p : phases) {
    QWidget* w = page.binder.bind(*p.frame, frame, p.rect);
    w->setAutoFillBackground(true);
    static_cast<QLabel*>(page.binder.bind(*p.ok, w, {12, 40, 80, 50}))
        ->setAlignment(Qt::AlignCenter);
    if (p.choose) page.binder.bind(*p.choose, w, {110, 50, 52, 40});
  }
}

// The parameters open below the readings and results, so "Deviation" and the
// MAP error stay in sight while the model is read: the bank's values on the
// left over the model, the idle times, M and Q on the right.
void layoutParameters(const PageContext& page, QWidget* screen) {
  form::Form1& f = page.form;
  QWidget* w = page.binder.bind(f.Frame18, screen, kParametersRect);
  w->setAutoFillBackground(true);
  for (int i = 0; i <= 3; ++i) {
    const int x = 110 + 140 * i;
    caption(page, w, f.Label41[i], {x, 4, 130, 24});
    valueBox(page, w, f.Text15[i], {x, 30, 130, 26});
    valueBox(page, w, f.Text16[i], {x, 60, 130, 26});
  }
  caption(page, w, f.Label42[1], {8, 30, 100, 26});
  caption(page, w, f.Label42[0], {8, 60, 100, 26});
  const int modelBoxes[] = {0, 1, 5, 6};
  for (int i = 0; i < 4; ++i) {
    const int x = 8 + 162 * i;
    modelCaption(w, ::pages::kModelCaptions[static_cast<std::size_t>(i)], {x, 94, 150, 20});
    valueBox(page, w, f.Text20[modelBoxes[i]], {x, 116, 150, 26});
  }
  constexpr int right = 680;
  caption(page, w, f.Label64[0], {right, 4, 190, 26});
  // The idle petrol times take typing (the manual calibration reads them).
  page.binder.bind(f.Text20[2], w, {right + 200, 4, 110, 26});
  caption(page, w, f.Label64[1], {right, 34, 190, 26});
  page.binder.bind(f.Text20[7], w, {right + 200, 34, 110, 26});
  const std::pair<form::Label*, form::TextBox*> values[] = {{&f.Label54[4], &f.Text19[4]},
                                                            {&f.Label54[5], &f.Text20[4]},
                                                            {&f.Label54[2], &f.Text19[0]},
                                                            {&f.Label54[3], &f.Text20[3]}};
  for (int i = 0; i < 4; ++i) {
    const int x = right + 160 * (i % 2), y = 70 + 32 * (i / 2);
    caption(page, w, *values[i].first, {x, y, 40, 26});
    valueBox(page, w, *values[i].second, {x + 42, y, 108, 26});
  }
  // Its close button in the corner the captions leave free.
  page.binder.bind(f.Command57, w, {8, 2, 96, 26});
}

void layoutControllerValues(const PageContext& page, QWidget* screen) {
  form::Form1& f = page.form;
  QWidget* w = page.binder.bind(f.Frame25, screen, kSubPageRect);
  w->setAutoFillBackground(true);
  caption(page, w, f.Label92, {8, 12, 400, 28});
  for (int i = 0; i <= 4; ++i) {
    caption(page, w, f.Label73[i], {8, 52 + 44 * i, 200, 30});
    page.binder.bind(f.Text37[i], w, {210, 52 + 44 * i, 110, 30});
  }
  caption(page, w, f.Label93[0], {324, 52, 20, 30});
  caption(page, w, f.Label93[1], {324, 184, 20, 30});
  page.binder.bind(f.HScroll6, w, {352, 56, 320, 22});
  page.binder.bind(f.HScroll3, w, {352, 188, 320, 22});
  page.binder.bind(f.Command40, w, {540, 282, 136, 40});
}

}  // namespace

void layoutCalibrationScreen(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame11);
  layoutLiveValues(page, frame);
  layoutResults(page, frame);
  layoutPhases(page, frame);
  for (int i = 0; i <= 7; ++i)
    valueBox(page, frame, f.Text22[i], {8 + 62 * i, 262, 54, 44})->setAlignment(Qt::AlignCenter);
  page.binder.bind(f.Label3, frame, {8, 318, 1008, 60});
  form::CommandButton* buttons[] = {&f.Command60, &f.Command61, &f.Command63,
                                    &f.Command62, &f.Command41, &f.Command29};
  for (int i = 0; i < 6; ++i) page.binder.bind(*buttons[i], frame, {8 + 169 * i, 396, 161, 56});
  layoutParameters(page, frame);
  layoutControllerValues(page, frame);
}

}  // namespace ui::pages
