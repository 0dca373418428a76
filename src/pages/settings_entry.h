#pragma once

#include <optional>

#include <array>
#include <functional>
#include <initializer_list>

#include "app/shell.h"
#include "common/app_state.h"
#include "common/shared_state.h"
#include "config/settings_state.h"
#include "form/form1.h"
#include "form/prompt.h"
#include "lang/language_state.h"
#include "link/transfers.h"
#include "pages/section_decoders.h"
#include "platform/core/event_loop.h"

namespace pages {

struct SettingsEntryDeps {
  platform::EventLoop& loop;
  form::Forms& forms;
  form::Prompt& prompt;
  SharedState& shared;
  SettingsState& settings;
  app::Shell& shell;
  ecu_link::Transfers& transfers;
  SectionDecoders& decoders;
  const LanguageState& lang;
  const AppState& app;
};

// What the settings pages of the container Frame1 share: reading the ECU
// once for all of them, showing a page in place of the menu, and the exit
// button "ÇIKIŞ" (Command23).
class SettingsEntry {
 public:
  explicit SettingsEntry(SettingsEntryDeps deps);

  // Reads both blocks unless the pages already hold them; false when the page
  // must not open (the fitter gave up on the petrol check, or the read
  // failed and the prompt says why).
  bool loadBlocks();
  // Hides the wizard's two buttons (the page buttons open pages outside the wizard).
  void hideWizardButtons();
  // Hides the menu and the six page buttons, shows Frame1 with `frames`;
  // "ÇIKIŞ" starts enabled on every page.
  void showPage(std::initializer_list<form::Frame*> frames);
  // The captions of the pages that the language file does not name, in the
  // language loaded.
  void showCaptions();
  // "ÇIKIŞ": leaves whichever page shows, and with it the step-by-step
  // programming.
  void leave();

  // The settings changed: the exit hands over to the calibration file page,
  // which fills itself when told.
  std::function<void()> filePageOpened;
  // The working copy differs from what the ECU holds: only then does the
  // exit open the file page.
  std::function<bool()> changesPending;

 private:
  SettingsEntryDeps d_;
  // What the ECU held when the page opened: a write from the page (the
  // lambda calibration) is a change the file page should keep too.
  std::optional<restore::Blocks> ecuAtEntry_;
};

// The six page buttons of the configuration group that a settings page hides.
std::array<form::CommandButton*, 6> settingsPageButtons(form::Form1& f);

}  // namespace pages
