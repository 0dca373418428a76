/*
 * Captions the controls that no language slot names, using messages looked up by entry number. A
 * list of control and message pairs is built first and then applied in order.
 */
#include "lang/tool_captions.h"

#include <utility>
#include <vector>

#include "lang/messages.h"

namespace lang {

void applyToolCaptions(form::Forms& forms, const LanguageState& state) {
  form::Form1& m = forms.form1;
  std::vector<std::pair<form::Control*, int>> captions = {
      {&m.Command30, msg::kStartButton},
      {&m.Command35, msg::kStartButton},
      {&forms.form5.Command1, msg::kClearFaultsButton},
      {&forms.form5.Command2, msg::kCloseFaultsButton},
      {&m.Label37[5], msg::kCoolantCaption},
      {&m.Label23[10], msg::kNozzleCaption},
      {&m.Label41[0], msg::kPetrolTimeGraph},
      {&m.Label15[0], msg::kLeanEnd}};
  for (int bank = 0; bank <= 1; ++bank) {
    captions.emplace_back(&m.SliderCaption[2 * bank], msg::kGainSliderCaption);
    captions.emplace_back(&m.SliderCaption[2 * bank + 1], msg::kOffsetSliderCaption);
    // Bank 0 uses SliderEnd[0] to [3] and bank 1 uses [4] to [7], and each bank's ends read lean,
    // rich, rich, lean.
    const int ends[] = {msg::kLeanEnd, msg::kRichEnd, msg::kRichEnd, msg::kLeanEnd};
    for (int k = 0; k < 4; ++k) captions.emplace_back(&m.SliderEnd[4 * bank + k], ends[k]);
  }
  // Option9[2] to Option9[9] take eight consecutive messages starting at kFirstGasInjector,
  // because Option9[0] and [1] come from slots 79 and 80.
  for (int n = 0; n < 8; ++n) captions.emplace_back(&m.Option9[2 + n], msg::kFirstGasInjector + n);
  for (const auto& [control, entry] : captions)
    if (const std::string& text = state.message(entry); !text.empty()) control->setText(text);
}

}  // namespace lang
