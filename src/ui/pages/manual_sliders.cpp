#include <QLabel>
#include <QLineEdit>

#include "ui/pages/pages.h"

namespace ui::pages {

namespace {

constexpr int kSliderLeft = 62, kSliderWidth = 200, kEndWidth = 58, kRow = 22;

// A design caption of a slider; the same in every language.
void sliderCaption(QWidget* parent, const char* utf8, int y) {
  auto* l = new QLabel(QString::fromUtf8(utf8), parent);
  l->setGeometry(8, y, 300, 20);
}

void endLabel(QWidget* parent, const char* utf8, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(utf8), parent);
  l->setGeometry(x, y, kEndWidth, kRow);
}

// One bank's frame: the gain slider ("Fakir" to "Zengin") above the offset
// slider ("Zengin" to "Fakir"); bank 1 shows its changes under them.
void layoutBank(const PageContext& page, QWidget* screen, int bank, const QRect& rect) {
  form::Form1& f = page.form;
  QWidget* w = page.binder.bind(f.Frame30[bank], screen, rect);
  const int right = kSliderLeft + kSliderWidth + 4;
  sliderCaption(w, "Yüklü Ayar", 16);
  endLabel(w, "Fakir", 4, 38);
  page.binder.bind(f.HScroll1[bank], w, {kSliderLeft, 38, kSliderWidth, kRow});
  endLabel(w, "Zengin", right, 38);
  sliderCaption(w, "Yüksüz rölanti ayarı", 66);
  endLabel(w, "Zengin", 4, 88);
  page.binder.bind(f.HScroll2[bank], w, {kSliderLeft, 88, kSliderWidth, kRow});
  endLabel(w, "Fakir", right, 88);
  if (bank != 0) return;
  for (int i = 0; i <= 1; ++i) {
    valueBox(page, w, f.Text17[i], {right + kEndWidth, 38 + 50 * i, 40, kRow});
    page.binder.bind(f.Label34[i], w, {right + kEndWidth + 42, 38 + 50 * i, 14, kRow});
  }
}

}  // namespace

void layoutManualSliders(const PageContext& page) {
  QWidget* screen = page.binder.widgetOf(page.form.Frame11);
  // Over the phase frames, which the manual calibration hides.
  layoutBank(page, screen, 0, {620, 8, 396, 120});
  layoutBank(page, screen, 1, {620, 136, 396, 120});
}

}  // namespace ui::pages
