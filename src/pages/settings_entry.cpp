/*
 * Holds what every settings page inside Frame1 shares: reading the ECU blocks, replacing the menu
 * with a page, and the exit. showPage records the blocks the transfers last knew from the ECU.
 * leave compares the blocks known at that point with this record, so a page has to be shown
 * through showPage for the exit to tell whether the ECU was written. On exit, either the
 * calibration file page opens or the menu and its page buttons come back.
 */
#include "pages/settings_entry.h"

#include "pages/ecu_read.h"

#include "common/task_codes.h"
#include "form/menu_routines.h"
#include "lang/messages.h"
#include "link/transfer_outcome.h"

namespace pages {

std::array<form::CommandButton*, 6> settingsPageButtons(form::Form1& f) {
  return {&f.Command13, &f.Command14, &f.Command15, &f.Command8, &f.Command31, &f.Command24};
}

SettingsEntry::SettingsEntry(SettingsEntryDeps deps) : d_(deps) {
  d_.forms.form1.Command23.onClick = [this] { leave(); };
}

bool SettingsEntry::loadBlocks() {
  return readOnce(d_.shell, d_.transfers, d_.settings);
}

void SettingsEntry::hideWizardButtons() {
  d_.forms.form1.Command68[0].setVisible(false);
  d_.forms.form1.Command68[1].setVisible(false);
  d_.forms.form1.LabelWizardStep.setVisible(false);
}

void SettingsEntry::showPage(std::initializer_list<form::Frame*> frames) {
  form::Form1& f = d_.forms.form1;
  form::menukapat(f, d_.loop);
  for (form::CommandButton* b : settingsPageButtons(f)) b->setVisible(false);
  f.Command23.setEnabled(true);
  // The snapshot is taken on every showPage, so switching between settings pages resets it.
  ecuAtEntry_ = d_.transfers.ecuLastKnown();
  showCaptions();
  f.Frame1.setVisible(true);
  for (form::Frame* frame : frames) frame->setVisible(true);
}

void SettingsEntry::showCaptions() {
  form::Form1& f = d_.forms.form1;
  const std::pair<form::Control*, int> captions[] = {
      {&f.Label17[7], msg::kEcuOutputsCaption},    {&f.Label44[0], msg::kDetectedTypeCaption},
      {&f.Label44[1], msg::kFiringOrderCaption},   {&f.Label44[2], msg::kCylindersCaption},
      {&f.Label15[2], msg::kSensorVoltageCaption}, {&f.Label15[4], msg::kStopMapCaption},
      {&f.Label15[7], msg::kIdleMapCaption},       {&f.Label45, msg::kFuelSensorCaption}};
  for (const auto& [control, entry] : captions) {
    // Without a language file the design captions stay.
    const std::string& text = d_.lang.message(entry);
    if (!text.empty()) control->setText(text);
  }
}

void SettingsEntry::leave() {
  form::Form1& f = d_.forms.form1;
  d_.prompt.hide();
  d_.settings.WizardStep = 0;
  // The fuel level page's stream stops; a stream the lambda page started runs on.
  d_.shared.TaskCode = f.Frame9.visible() ? task::kStopStream : task::kLeaveSettings;
  for (form::Frame* frame :
       {&f.Frame1, &f.Frame7, &f.Frame6, &f.Frame9, &f.Frame32, &f.Frame3, &f.Frame14})
    frame->setVisible(false);
  for (int i = 0; i <= 5; ++i) f.Frame8[i].setVisible(false);
  // Differing optionals count as a write, including a snapshot that was empty when the page
  // opened.
  const bool written = d_.transfers.ecuLastKnown() != ecuAtEntry_;
  // Without a changesPending callback, any edit counts. Example: a value stepped up and back down,
  // with nothing written, leaves the callback returning false, and the page buttons return instead
  // of the file page.
  const bool changed =
      d_.settings.SettingsChanged == 1 && (written || !changesPending || changesPending());
  // Cleared before branching, so the next opening starts with no edit recorded.
  d_.settings.SettingsChanged = 0;
  if (changed) {
    for (form::CommandButton* b : {&f.Command25, &f.Command26, &f.Command27}) b->setEnabled(true);
    form::menukapat(f, d_.loop);
    f.Frame2.setVisible(true);
    f.Command25.setEnabled(true);
    f.Command26.setEnabled(false);
    if (filePageOpened) filePageOpened();
  } else {
    // Back to the page buttons of the group the page was opened from: the
    // wizard belongs to the programming group.
    const int group = d_.app.MenuGroup;
    const auto groups = form::pageButtonGroups(f);
    // MenuGroup 3 shows groups[2]. A group of 0 or above 5 falls back to the six configuration
    // buttons.
    if (group >= 1 && group <= 5)
      for (form::CommandButton* b : groups[group - 1]) b->setVisible(true);
    else
      for (form::CommandButton* b : settingsPageButtons(f)) b->setVisible(true);
    form::menuac(f, d_.loop);
  }
}

}  // namespace pages
