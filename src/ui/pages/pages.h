#pragma once

#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include "form/form1.h"
#include "ui/form_binder.h"

namespace ui::pages {

// A page is a frame that covers the main window above the port status box;
// it shows and hides in place.
inline constexpr QRect kPageRect{0, 0, 1024, 640};

struct PageContext {
  FormBinder& binder;
  form::Form1& form;
  QWidget* central;
};

// Binds a page frame and returns the widget its controls go into.
QWidget* bindPage(const PageContext& page, form::Frame& frame);

// A read-only value box, right-aligned, that takes no focus.
QLineEdit* valueBox(const PageContext& page, QWidget* parent, form::TextBox& box,
                    const QRect& rect);

// One function per page lays out its controls.
void layoutLanguagePage(const PageContext& page);
void layoutDiagnosticPage(const PageContext& page);
// Settings pages, detection and lambda: Frame1 and the pages inside it.
void layoutSettingsPages(const PageContext& page);
void layoutSwitchOverPage(const PageContext& page, QWidget* container);
void layoutFuelLevelPage(const PageContext& page, QWidget* container);
void layoutDrivingComfortPage(const PageContext& page, QWidget* container);
void layoutVehiclePage(const PageContext& page, QWidget* container);
void layoutLambdaPage(const PageContext& page, QWidget* container);

// Calibration screens.
void layoutCalibrationScreen(const PageContext& page);
// The manual calibration's sliders on the calibration screen.
void layoutManualSliders(const PageContext& page);
void layoutRoadPage(const PageContext& page);

// Service tools.
void layoutElementTestPage(const PageContext& page);
void layoutInjectionTimesPage(const PageContext& page);

// Calibration files.
void layoutCalibrationFilePage(const PageContext& page);

// Recording viewer.
void layoutViewerPage(const PageContext& page);

// Restore points and differences.
void layoutRestorePage(const PageContext& page);

}  // namespace ui::pages
