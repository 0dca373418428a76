#pragma once

#include "form/form.h"
#include "platform/core/timer.h"

namespace form {

// The main window. Controls keep their design names; each subsystem adds the
// controls of its pages here.
class Form1 : public Form {
 public:
  explicit Form1(platform::EventLoop& loop);

  // Main menu (the six group buttons, exit, the about picture).
  CommandButton Command1{this, "Command1"};
  CommandButton Command12{this, "Command12"};
  CommandButton Command2{this, "Command2"};
  CommandButton Command3{this, "Command3"};
  CommandButton Command4{this, "Command4"};
  CommandButton Command5{this, "Command5"};
  PictureBox Picture6{this, "Picture6"};

  // Page buttons, by menu group.
  CommandButton Command6{this, "Command6"};
  CommandButton Command7{this, "Command7"};
  CommandButton Command48{this, "Command48"};
  CommandButton Command8{this, "Command8"};
  CommandButton Command13{this, "Command13"};
  CommandButton Command14{this, "Command14"};
  CommandButton Command15{this, "Command15"};
  CommandButton Command31{this, "Command31"};
  CommandButton Command24{this, "Command24"};
  CommandButton Command9{this, "Command9"};
  CommandButton Command10{this, "Command10"};
  CommandButton Command11{this, "Command11"};
  CommandButton Command16{this, "Command16"};
  CommandButton Command17{this, "Command17"};
  CommandButton Command55{this, "Command55"};
  CommandButton Command71{this, "Command71"};
  CommandButton Command65{this, "Command65"};
  CommandButton Command18{this, "Command18"};
  CommandButton Command20{this, "Command20"};

  // Text1(0) is the port status box; the others are the injection times page's.
  ControlArray<TextBox> Text1{this, "Text1", {0, 1, 2, 10, 11, 12, 13, 14, 15}};

  // The main window's own progress bar (set to 0 by the prompt's "TAMAM").
  ProgressBar ProgressBar1{this, "ProgressBar1"};

  // Timers, with their design intervals; all disabled at start.
  platform::Timer Timer1;
  platform::Timer Timer3;
  platform::Timer Timer4;
  platform::Timer Timer6;
  platform::Timer Timer9;
  platform::Timer Timer10;
  platform::Timer Timer11;
  platform::Timer Timer12;
  platform::Timer Timer18;
  platform::Timer Timer19;
  platform::Timer Timer20;
  platform::Timer Timer21;
  platform::Timer Timer22;
};

// The prompt window: a message, three detail lines, and either the buttons or
// the progress bar in one band.
class Form2 : public Form {
 public:
  Form2();

  Label Label1{this, "Label1"};
  ControlArray<Label> Label2{this, "Label2", 0, 2};
  ProgressBar ProgressBar1{this, "ProgressBar1"};
  CommandButton Command1{this, "Command1"};
  CommandButton Command3{this, "Command3"};
  CommandButton Command2{this, "Command2"};
  CommandButton Command4{this, "Command4"};
};

// The about window.
class Form3 : public Form {
 public:
  Form3();

  PictureBox Picture1{this, "Picture1"};
  PictureBox Picture2{this, "Picture2"};
  ControlArray<Label> Label1{this, "Label1", 0, 3};
  CommandButton Command1{this, "Command1"};
};

// The windows of the tool.
struct Forms {
  explicit Forms(platform::EventLoop& loop) : form1(loop) {}
  Form1 form1;
  Form2 form2;
  Form3 form3;
};

}  // namespace form
