/*
 * Shows and hides the main window's menu and page buttons. menuac and menukapat switch the same
 * seven controls, then let the event loop handle pending events so the change shows before the
 * caller continues. pageButtonGroups builds, on each call, the five groups of button pointers into
 * the given Form1, and altkapat walks them to hide every page button.
 */
#include "form/menu_routines.h"

namespace form {

namespace {

void setMenuVisible(Form1& f, bool visible) {
  for (Control* c :
       std::initializer_list<Control*>{&f.Command1, &f.Command12, &f.Command2, &f.Command3,
                                       &f.Command4, &f.Command5, &f.Picture6})
    c->setVisible(visible);
}

}  // namespace

void menuac(Form1& f, platform::EventLoop& loop) {
  setMenuVisible(f, true);
  loop.doEvents();
}

void menukapat(Form1& f, platform::EventLoop& loop) {
  setMenuVisible(f, false);
  loop.doEvents();
}

std::array<PageButtons, 5> pageButtonGroups(Form1& f) {
  return {PageButtons{&f.Command6, &f.Command7, &f.Command48},
          PageButtons{&f.Command8, &f.Command13, &f.Command14, &f.Command15, &f.Command31,
                      &f.Command24},
          PageButtons{&f.Command9, &f.Command10, &f.Command11},
          PageButtons{&f.Command16, &f.Command17, &f.Command55, &f.Command71,
                      // Restore points and differences, the job report.
                      &f.CommandRestorePoints, &f.CommandReportTools},
          PageButtons{&f.Command18, &f.Command20,
                      // Recording viewer.
                      &f.ViewerMenu}};
}

void altkapat(Form1& f) {
  for (const PageButtons& group : pageButtonGroups(f))
    for (CommandButton* b : group) b->setVisible(false);
  // Command65 sits in no group, so it is hidden separately here.
  f.Command65.setVisible(false);
}

}  // namespace form
