#pragma once

#include <array>
#include <vector>

#include "form/form1.h"
#include "platform/core/event_loop.h"

namespace form {

inline constexpr Color kMenuButtonColor = Color::rgb(0x81, 0xCD, 0xF5);
inline constexpr Color kMenuSelectedColor = Color::rgb(0xC0, 0xFF, 0xC0);

// Shows the main menu (the six group buttons and the about picture).
void menuac(Form1& f, platform::EventLoop& loop);
// Hides the main menu; a page calls it when it opens.
void menukapat(Form1& f, platform::EventLoop& loop);
// Hides every page button.
void altkapat(Form1& f);

// The page buttons each menu group shows (groups 1 to 5 at 0 to 4).
// Command65 belongs with group 4 but is shown only when the data page closes.
using PageButtons = std::vector<CommandButton*>;
std::array<PageButtons, 5> pageButtonGroups(Form1& f);

}  // namespace form
