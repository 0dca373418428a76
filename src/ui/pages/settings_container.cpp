#include "ui/pages/settings_layout.h"

namespace ui::pages {

// Frame1 holds the settings pages, each a set of its inner frames, with the
// exit and the wizard's buttons along the bottom.
void layoutSettingsPages(const PageContext& page) {
  form::Form1& f = page.form;
  QWidget* container = bindPage(page, f.Frame1);
  layoutSwitchOverPage(page, container);
  layoutFuelLevelPage(page, container);
  layoutDrivingComfortPage(page, container);
  layoutVehiclePage(page, container);
  layoutLambdaPage(page, container);
  page.binder.bind(f.Command68[1], container, {8, 584, 160, 48});
  page.binder.bind(f.Command68[0], container, {176, 584, 160, 48});
  page.binder.bind(f.Command23, container, {1024 - 168, 584, 160, 48});
  page.binder.bind(f.LabelWizardStep, container, {352, 596, 200, 28});
}

}  // namespace ui::pages
