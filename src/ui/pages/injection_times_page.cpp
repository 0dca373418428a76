#include <QLabel>
#include <QLineEdit>

#include "ui/pages/pages.h"

namespace ui::pages {

// Two rows of four injectors, each with its petrol time; the bank buttons
// below with their labels; the exit at the bottom.
void layoutInjectionTimesPage(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* frame = bindPage(page, f.Frame4);
  page.binder.bind(f.Label14, frame, {300, 20, 424, 36});
  page.binder.bind(f.Label6, frame, {740, 20, 80, 36});
  static constexpr int kTimeBox[8] = {1, 10, 11, 12, 2, 13, 14, 15};
  for (int i = 0; i < 8; ++i) {
    const int x = 140 + 190 * (i % 4), y = 80 + 110 * (i / 4);
    page.binder.bind(i < 4 ? f.Label4[i] : f.Label5[i - 4], frame, {x, y, 170, 28});
    auto* box = static_cast<QLineEdit*>(
        page.binder.bind(f.Text1[kTimeBox[i]], frame, {x, y + 32, 170, 40}));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
  }
  for (int b = 0; b <= 3; ++b) {
    const int x = 140 + 190 * b;
    page.binder.bind(f.Label18[b], frame, {x, 330, 170, 28});
    page.binder.bind(f.Command64[b], frame, {x, 362, 170, 60});
  }
  page.binder.bind(f.Command56, frame, {422, 500, 180, 56});
}

}  // namespace ui::pages
