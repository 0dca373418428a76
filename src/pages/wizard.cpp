#include "pages/wizard.h"

#include "calibration/data_table.h"
#include "config/wizard_step.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/transfer_outcome.h"

namespace pages {

namespace {
// Detection, vehicle, lambda with the write, switch-over.
constexpr int kShownSteps = 4;
}  // namespace

Wizard::Wizard(WizardDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command6.onClick = [this] { opening_.run([this] { start(); }); };
  for (int i = 0; i <= 1; ++i)
    f.Command68[i].onClick = [this, i] { opening_.run([this, i] { move(i == 0); }); };
}

void Wizard::start() {
  form::Form1& f = d_.form;
  const auto answer = d_.dialogs.messageBox(
      {d_.lang.message(msg::kConfirmProgramming), "TAVREN", platform::MessageButtons::OkCancel,
       platform::MessageIcon::Warning, f.Command1.font().charset});
  if (answer != platform::MessageResult::Ok) return;
  d_.settings.ConfigLoaded = 0;
  // Nothing is hidden before the ECU's blocks are in: a failed read leaves
  // the menu as it was.
  if (!d_.entry.loadBlocks()) return;
  d_.settings.WizardStep = 1;
  changed_ = false;
  // The detection of this run has not happened yet: no earlier verdict shows.
  f.Label19.setText(" ");
  for (form::Control* c : {&f.Command6, &f.Command7, &f.Command48}) c->setVisible(false);
  showButtons();
  f.Frame6.setVisible(true);
  f.Command33.setVisible(false);
  d_.vehicle.artipi();
  f.Frame32.setVisible(false);
}

void Wizard::move(bool forward) {
  form::Form1& f = d_.form;
  SettingsState& s = d_.settings;
  if (s.WizardStep == 0) return;
  changed_ = changed_ || s.SettingsChanged == 1;
  for (form::Control* c :
       {&f.Frame1, &f.Frame7, &f.Frame9, &f.Frame32, &f.Frame3, &f.Frame14, &f.Frame6})
    c->setVisible(false);
  for (int i = 0; i <= 5; ++i) f.Frame8[i].setVisible(false);
  s.WizardStep = config::nextWizardStep(s.WizardStep, forward);
  act();
  d_.loop.doEvents();
}

void Wizard::act() {
  form::Form1& f = d_.form;
  switch (d_.settings.WizardStep) {
    case 1:
      showButtons();
      f.Frame6.setVisible(true);
      f.Command33.setVisible(false);
      f.Frame1.setVisible(true);
      break;
    case 2:
      showButtons();
      d_.vehicle.artipi();
      break;
    case 3:
      writeStep();
      break;
    case 4:
      showButtons();
      d_.pages.gecoz();
      break;
    case 6:
      finish();
      break;
    default:
      break;
  }
}

void Wizard::showButtons() {
  form::Form1& f = d_.form;
  f.Command68[0].setVisible(true);
  f.Command68[1].setVisible(d_.settings.WizardStep > 1);
  f.Command23.setVisible(true);
  for (form::CommandButton* b : {&f.Command68[0], &f.Command68[1], &f.Command23})
    b->setEnabled(true);
  // The fuel level page (step 5) is not one of the wizard's.
  f.LabelWizardStep.setText(d_.lang.message(msg::kWizardStep) + " " +
                            std::to_string(d_.settings.WizardStep) + "/" +
                            std::to_string(kShownSteps));
  f.LabelWizardStep.setVisible(true);
}

void Wizard::writeStep() {
  SettingsState& s = d_.settings;
  // The ECU takes both blocks even without an edit: the detection results
  // and the vehicle setting are what the lambda page's readings rely on.
  bool written = false;
  if (d_.shell.benzkontrol()) {
    auto& table = d_.shared.DataTable;
    data_table::putDetectionValues(d_.values, table);
    table[data_table::Cleared41] = 0;
    written = d_.transfers.ecuyaz(restore::Reason::Wizard) == TransferOutcome::Done;
  }
  if (!written) {
    // The prompt says why; the vehicle page stays for another try.
    s.WizardStep = 2;
    showButtons();
    d_.entry.showPage({&d_.form.Frame32});
    return;
  }
  // Only a real change makes the finish ask for a file first; a write of
  // the setting as it was read leads straight to the automatic calibration.
  s.SettingsChanged = changed_ ? 1 : 0;
  showButtons();
  d_.lambda.lamba();
}

void Wizard::finish() {
  form::Form1& f = d_.form;
  SettingsState& s = d_.settings;
  if (changed_ || s.SettingsChanged == 1) {
    s.SettingsChanged = 0;
    form::menukapat(f, d_.loop);
    if (filePageOpened) filePageOpened();
    return;
  }
  handOverToCalibration();
}

void Wizard::saved() {
  if (d_.settings.WizardStep != 6) return;
  d_.form.Frame2.setVisible(false);
  form::altkapat(d_.form);
  handOverToCalibration();
}

void Wizard::handOverToCalibration() {
  // The wizard ends here: a later SAVE, after this calibration or any other
  // visit to the file page, must not start a calibration again.
  d_.settings.WizardStep = 0;
  if (automaticCalibration) automaticCalibration();
  form::Form1& f = d_.form;
  if (f.Frame11.visible()) return;
  // The calibration did not open (petrol check given up, or no read): the
  // menu comes back rather than an empty window.
  form::menuac(f, d_.loop);
  for (form::Control* c : {&f.Command6, &f.Command7, &f.Command48}) c->setVisible(true);
}

}  // namespace pages
