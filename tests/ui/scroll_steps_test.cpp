#include <gtest/gtest.h>

#include <QScrollBar>
#include <string>

#include "form/form1.h"
#include "platform/sim/sim_event_loop.h"
#include "ui/windows.h"

// An arrow click and a click on the track move each scroll bar of the main
// window by its own steps, through the model to the page that reads it.
TEST(ScrollSteps, ArrowAndTrackMoveEachScrollBarByItsSteps) {
  struct Case {
    const char* name;
    int small, large;
  };
  const Case cases[] = {
      {"HScroll4", 200, 2000}, {"HScroll5", 200, 1000}, {"HScroll6", 2, 10},
      {"HScroll1(0)", 1, 10},  {"HScroll1(1)", 1, 10},  {"HScroll2(0)", 1, 10},
      {"HScroll2(1)", 1, 10},
  };
  platform::sim::SimEventLoop loop;
  form::Form1 f(loop);
  ui::MainWindow w(f);
  for (const Case& c : cases) {
    auto* bar = w.findChild<QScrollBar*>(c.name);
    ASSERT_NE(bar, nullptr) << c.name;
    bar->setValue(bar->minimum());
    const int start = bar->value();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value() - start, c.small) << c.name;
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value() - start, c.small + c.large) << c.name;
    const form::Control* model = nullptr;
    for (const form::Control* control : f.controls())
      if (control->fullName() == c.name) model = control;
    ASSERT_NE(model, nullptr) << c.name;
    EXPECT_EQ(model->value(), start + c.small + c.large) << c.name;
  }
}
