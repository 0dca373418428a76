/*
 * Builds the windows from the form objects. The main window places the menu, the page-button
 * columns and the status line itself, then passes one shared PageContext to each page layout
 * function. The dialogs take their sizes, and mostly their control positions, from the forms' twip
 * geometry. Closing the main window or the fault window clicks that form's own exit or close
 * button instead of closing directly, so the same handler runs either way. addBelow grows the
 * fixed-size main window to fit an extra panel beneath the form area.
 */
#include "ui/windows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "form/menu_routines.h"
#include "ui/pages/pages.h"
#include "ui/picture_widget.h"

namespace ui {

namespace {

// Menu geometry in pixels; the page buttons start 24 pixels right of the menu column, at x 268.
constexpr int kMenuLeft = 12, kMenuWidth = 232, kMenuHeight = 52, kGap = 10;
constexpr int kPagesLeft = kMenuLeft + kMenuWidth + 24, kPageButtonWidth = 330;
constexpr int kWindowWidth = 1024, kWindowHeight = 700;

// The about picture of the main menu: drawn, not loaded, so it is always there.
QPixmap logo(int w, int h) {
  // The circle has a diameter of h - 20 and sits at the left; the text fills the area right of an
  // h-wide square.
  QPixmap pix(w, h);
  pix.fill(QColor(0x33, 0x33, 0x99));
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC0, 0xFF, 0xC0), 3));
  p.drawEllipse(QRect(10, 10, h - 20, h - 20));
  p.setPen(Qt::white);
  QFont f("Sans", 14, QFont::Bold);
  p.setFont(f);
  p.drawText(QRect(h, 0, w - h, h), Qt::AlignVCenter | Qt::AlignLeft, "LPG / CNG\nECU service");
  return pix;
}

}  // namespace

MainWindow::MainWindow(form::Form1& f) : form_(f), binder_(f) {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  setFixedSize(kWindowWidth, kWindowHeight);
  binder_.bindWindow(this);
  setWindowTitle("ECU service tool");

  auto* about = static_cast<PictureWidget*>(
      binder_.bind(f.Picture6, central, {kMenuLeft, 12, kMenuWidth, 96}));
  about->setBackground(logo(kMenuWidth, 96));
  about->setCursor(Qt::PointingHandCursor);

  // The five menu buttons stack from y 124 in steps of 62; Command5 follows after an extra
  // 20-pixel gap, at y 454.
  int y = 124;
  for (form::CommandButton* b :
       {&f.Command1, &f.Command12, &f.Command2, &f.Command3, &f.Command4}) {
    binder_.bind(*b, central, {kMenuLeft, y, kMenuWidth, kMenuHeight});
    y += kMenuHeight + kGap;
  }
  binder_.bind(f.Command5, central, {kMenuLeft, y + 2 * kGap, kMenuWidth, kMenuHeight});

  // Each group's page buttons share one column; only one group shows at a time.
  auto groups = form::pageButtonGroups(f);
  // Command65 is added to the fourth group before placement, so it takes the next slot in that
  // group's column.
  groups[3].push_back(&f.Command65);
  for (const auto& group : groups) {
    // Each group restarts at y 124, so buttons of different groups occupy the same rectangles.
    int py = 124;
    for (form::CommandButton* b : group) {
      binder_.bind(*b, central, {kPagesLeft, py, kPageButtonWidth, kMenuHeight});
      py += kMenuHeight + kGap;
    }
  }

  // The status box starts under the menu, is 352 wide, takes no focus and is read-only.
  binder_.bind(f.Text1[0], central, {kMenuLeft, 652, kMenuWidth + 120, 30})
      ->setFocusPolicy(Qt::NoFocus);
  static_cast<QLineEdit*>(binder_.widgetOf(f.Text1[0]))->setReadOnly(true);
  // Beside the status box: changes not written and a running recording; the
  // progress bar of a transfer, bound after them, shows over them.
  const int besideStatus = kMenuLeft + kMenuWidth + 128;
  // With besideStatus at 372, the not-written label spans 372 to 622 and the recording label spans
  // 630 to 1012.
  static_cast<QLabel*>(binder_.bind(f.LabelNotWritten, central, {besideStatus, 652, 250, 30}))
      ->setAlignment(Qt::AlignCenter);
  binder_.bind(f.LabelRecording, central, {besideStatus + 258, 652, 1012 - besideStatus - 258, 30});
  // The progress bar spans x 388 to 1012, across both labels.
  binder_.bind(f.ProgressBar1, central, {kPagesLeft + 120, 658, 1024 - kPagesLeft - 132, 18});

  // One context, holding this window's binder, the form and the central widget, is passed to every
  // page layout.
  const pages::PageContext page{binder_, f, central};
  pages::layoutLanguagePage(page);
  pages::layoutDiagnosticPage(page);
  // Settings pages, detection and lambda.
  pages::layoutSettingsPages(page);

  // Calibration screens.
  pages::layoutCalibrationScreen(page);
  pages::layoutManualSliders(page);
  pages::layoutRoadPage(page);

  // Service tools.
  pages::layoutElementTestPage(page);
  pages::layoutInjectionTimesPage(page);

  // Calibration files.
  pages::layoutCalibrationFilePage(page);

  // Recording viewer.
  pages::layoutViewerPage(page);

  // Restore points and differences.
  pages::layoutRestorePage(page);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing the window is the exit button.
  event->ignore();
  // ignore() keeps the window open; whether it actually closes is left to Command5's click
  // handler.
  form_.Command5.click();
}

// Places a panel under the 700-pixel form area and makes the window that much taller; for example,
// a 64-pixel panel makes it 1024 by 764.
void MainWindow::addBelow(QWidget* panel, int height) {
  panel->setParent(this);
  panel->setProperty(FormBinder::kOutsideForm, true);
  panel->setGeometry(0, kWindowHeight, kWindowWidth, height);
  setFixedSize(kWindowWidth, kWindowHeight + height);
  panel->show();
  // raise stacks the panel above the window's other children.
  panel->raise();
}

PromptWindow::PromptWindow(form::Form2& f, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), binder_(f) {
  // The dialog's fixed size is the form's twip size converted to pixels.
  setFixedSize(FormBinder::fromTwips(f.geometry()).size());
  binder_.bindWindow(this);
  binder_.bind(f.Label1, this, FormBinder::fromTwips(f.Label1.geometry()));
  for (int i = 0; i <= 2; ++i) {
    QWidget* line = binder_.bind(f.Label2[i], this, FormBinder::fromTwips(f.Label2[i].geometry()));
    // The three Label2 lines get a translucent background, so whatever is behind them shows
    // through.
    line->setAttribute(Qt::WA_TranslucentBackground);
  }
  binder_.bind(f.ProgressBar1, this, FormBinder::fromTwips(f.ProgressBar1.geometry()));
  for (form::CommandButton* b : {&f.Command1, &f.Command3, &f.Command2, &f.Command4})
    binder_.bind(*b, this, FormBinder::fromTwips(b->geometry()));
}

AboutWindow::AboutWindow(form::Form3& f, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), binder_(f) {
  setFixedSize(FormBinder::fromTwips(f.geometry()).size());
  binder_.bindWindow(this);
  const int w = width();
  // The logo is drawn at the picture's own 360 by 150 size; Picture2 mirrors it, ending 40 pixels
  // from the right edge.
  auto* picture = static_cast<PictureWidget*>(binder_.bind(f.Picture1, this, {40, 40, 360, 150}));
  picture->setBackground(logo(360, 150));
  binder_.bind(f.Picture2, this, {w - 400, 40, 360, 150});
  // Four label rows, 50 pixels apart from y 230, each inset 40 pixels from both sides.
  for (int i = 0; i <= 3; ++i) binder_.bind(f.Label1[i], this, {40, 230 + 50 * i, w - 80, 40});
  // The button is centred horizontally, 80 pixels above the bottom edge.
  binder_.bind(f.Command1, this, {(w - 160) / 2, height() - 80, 160, 48});
}

FaultWindow::FaultWindow(form::Form5& f, QWidget* parent)
    : QDialog(parent, Qt::Window), form_(f), binder_(f) {
  setFixedSize(FormBinder::fromTwips(f.geometry()).size());
  binder_.bindWindow(this);
  // Non-modal, so the main window stays usable while this one is open.
  setModal(false);
  for (form::Control* c : std::initializer_list<form::Control*>{&f.List1, &f.Command1, &f.Command2})
    binder_.bind(*c, this, FormBinder::fromTwips(c->geometry()));
}

// QDialog's own reject is not called, so the dialog stays in whatever state Command2's handler
// leaves it.
void FaultWindow::reject() {
  // The close box and Escape hide it as its own close button does.
  form_.Command2.click();
}

}  // namespace ui
