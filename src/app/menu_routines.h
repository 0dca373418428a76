#pragma once

#include "form/form1.h"
#include "platform/core/event_loop.h"

namespace app {

inline constexpr form::Color kMenuButtonColor = form::Color::rgb(0x81, 0xCD, 0xF5);
inline constexpr form::Color kMenuSelectedColor = form::Color::rgb(0xC0, 0xFF, 0xC0);

// Shows the main menu (the six group buttons and the about picture).
void menuac(form::Form1& f, platform::EventLoop& loop);
// Hides the main menu; a page calls it when it opens.
void menukapat(form::Form1& f, platform::EventLoop& loop);
// Hides every page button.
void altkapat(form::Form1& f);

}  // namespace app
