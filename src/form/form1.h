#pragma once

#include "form/form.h"
#include "form/form5.h"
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
  ControlArray<TextBox> Text1{this, "Text1", {0, 1, 2, 9, 10, 11, 12, 13, 14, 15}};

  // The main window's own progress bar (set to 0 by the prompt's "TAMAM").
  ProgressBar ProgressBar1{this, "ProgressBar1"};

  // --- Injector layout: the controls that follow the ECU's cylinder mask ---
  // Injection times page: petrol time labels of injectors 1 to 4 and 5 to 8,
  // the bank buttons and their labels.
  ControlArray<Label> Label4{this, "Label4", 0, 3};
  ControlArray<Label> Label5{this, "Label5", 0, 3};
  ControlArray<CommandButton> Command64{this, "Command64", 0, 3};
  ControlArray<Label> Label18{this, "Label18", 0, 3};
  // Element test choices: switch, valve, gas injectors 1 to 8.
  ControlArray<OptionButton> Option9{this, "Option9", 0, 9};
  // Captions of the vehicle and settings pages; 8 is the V-engine caption.
  ControlArray<Label> Label17{this, "Label17", 0, 10};
  CheckBox Check9{this, "Check9"};

  // --- Settings pages: the boxes the configuration decoders fill ---
  ControlArray<TextBox> Text2{this, "Text2", {0, 4, 5, 6, 7}};
  ControlArray<TextBox> Text3{this, "Text3", {0, 4, 5}};
  ControlArray<TextBox> Text4{this, "Text4", 1, 4};
  ControlArray<TextBox> Text7{this, "Text7", 0, 2};
  ControlArray<TextBox> Text8{this, "Text8", 0, 3};
  ControlArray<TextBox> Text9{this, "Text9", 0, 3};
  ControlArray<TextBox> Text13{this, "Text13", 0, 1};
  ControlArray<TextBox> Text14{this, "Text14", {0, 2}};
  ControlArray<TextBox> Text23{this, "Text23", 0, 1};
  CheckBox Check1{this, "Check1"};
  CheckBox Check3{this, "Check3"};
  CheckBox Check4{this, "Check4"};
  CheckBox Check5{this, "Check5"};
  CheckBox Check6{this, "Check6"};
  CheckBox Check7{this, "Check7"};
  CheckBox Check8{this, "Check8"};
  HScrollBar HScroll4{this, "HScroll4"};
  HScrollBar HScroll5{this, "HScroll5"};

  // --- Calibration screen: values decoded from the data table ---
  ControlArray<TextBox> Text19{this, "Text19", {0, 4}};
  ControlArray<TextBox> Text20{this, "Text20", 0, 7};

  // --- Manual calibration: the gain and offset sliders of both banks, the
  // change since the first opening and its "%" labels ---
  ControlArray<HScrollBar> HScroll1{this, "HScroll1", 0, 1};
  ControlArray<HScrollBar> HScroll2{this, "HScroll2", 0, 1};
  ControlArray<TextBox> Text17{this, "Text17", 0, 1};
  ControlArray<Label> Label34{this, "Label34", 0, 1};
  // The sliders' captions (2 x bank + slider) and their ends (4 x bank +
  // 2 x slider + side, left first).
  ControlArray<Label> SliderCaption{this, "SliderCaption", 0, 3};
  ControlArray<Label> SliderEnd{this, "SliderEnd", 0, 7};

  // --- Road calibration: plots, cross-hair, recording, steps, fuel switch ---
  PictureBox Picture2{this, "Picture2"};
  PictureBox Picture8{this, "Picture8"};
  LineShape Line13{this, "Line13"};
  LineShape Line14{this, "Line14"};
  CommandButton Command35{this, "Command35"};
  ControlArray<CommandButton> Command45{this, "Command45", 0, 1};
  ControlArray<CommandButton> Command47{this, "Command47", 0, 1};
  CommandButton Command51{this, "Command51"};
  ControlArray<TextBox> Text26{this, "Text26", {1}};

  // --- Calibration screen: controller values page ---
  CommandButton Command41{this, "Command41"};
  Frame Frame25{this, "Frame25"};
  Label Label92{this, "Label92"};
  ControlArray<Label> Label73{this, "Label73", 0, 4};
  ControlArray<TextBox> Text37{this, "Text37", 0, 4};
  ControlArray<Label> Label93{this, "Label93", 0, 1};
  HScrollBar HScroll6{this, "HScroll6"};
  HScrollBar HScroll3{this, "HScroll3"};
  CommandButton Command40{this, "Command40"};

  // --- Calibration file page: the write result and its two buttons ---
  Label Label7{this, "Label7"};
  CommandButton Command25{this, "Command25"};
  CommandButton Command26{this, "Command26"};

  // Timers, with their design intervals; all disabled at start.
  platform::Timer Timer1;
  platform::Timer Timer2;
  platform::Timer Timer3;
  platform::Timer Timer4;
  platform::Timer Timer5;
  platform::Timer Timer6;
  platform::Timer Timer8;
  platform::Timer Timer9;
  platform::Timer Timer10;
  platform::Timer Timer11;
  platform::Timer Timer12;
  platform::Timer Timer14;
  platform::Timer Timer15;
  platform::Timer Timer16;
  platform::Timer Timer17;
  platform::Timer Timer18;
  platform::Timer Timer19;
  platform::Timer Timer20;
  platform::Timer Timer21;
  platform::Timer Timer22;
  // Counts the seconds of a running injector flow test.
  platform::Timer TimerFlowTest;

  // ---- Controls named by the language file and the font switch, by page ----
  // Each page's owner may extend its block; arrays carry every index the
  // pages use.

  // Language page.
  Frame Frame34{this, "Frame34"};
  ControlArray<Label> Label21{this, "Label21", {2}};
  ComboBox Combo5{this, "Combo5"};
  TextBox Text11{this, "Text11"};
  CommandButton Command59{this, "Command59"};
  CommandButton Command19{this, "Command19"};

  // Settings pages: the container Frame1 and its switch-over, fuel level and
  // driving-comfort frames.
  Frame Frame1{this, "Frame1"};
  ControlArray<CommandButton> Command68{this, "Command68", 0, 1};
  CommandButton Command23{this, "Command23"};
  Frame Frame7{this, "Frame7"};
  ControlArray<Frame> Frame8{this, "Frame8", 0, 5};
  Frame Frame9{this, "Frame9"};
  ControlArray<OptionButton> Option1{this, "Option1", 5, 9};
  ControlArray<OptionButton> Option2{this, "Option2", 0, 2};
  ControlArray<OptionButton> Option4{this, "Option4", 0, 1};
  ControlArray<OptionButton> Option5{this, "Option5", 0, 3};
  ControlArray<OptionButton> Option6{this, "Option6", 0, 1};
  ControlArray<OptionButton> Option7{this, "Option7", {0, 2}};
  ControlArray<OptionButton> Option10{this, "Option10", 0, 3};
  // The +/- pairs: switch-over (36, 39), fuel level (42), driving comfort
  // (28 tip-in, 32 tip-out, 34 injector, 21 cold correction, 22 idle).
  ControlArray<CommandButton> Command36{this, "Command36", 0, 1};
  ControlArray<CommandButton> Command39{this, "Command39", 0, 1};
  ControlArray<CommandButton> Command42{this, "Command42", 0, 1};
  ControlArray<CommandButton> Command28{this, "Command28", 0, 1};
  ControlArray<CommandButton> Command32{this, "Command32", 0, 1};
  ControlArray<CommandButton> Command34{this, "Command34", 0, 1};
  ControlArray<CommandButton> Command21{this, "Command21", 0, 1};
  ControlArray<CommandButton> Command22{this, "Command22", 0, 1};
  // The four fuel level thresholds and the caption of the live sensor box Text1(9).
  ControlArray<OptionButton> Option3{this, "Option3", 0, 3};
  Label Label45{this, "Label45"};

  // Vehicle page.
  Frame Frame32{this, "Frame32"};
  ComboBox Combo6{this, "Combo6"};
  ComboBox Combo7{this, "Combo7"};
  ComboBox Combo9{this, "Combo9"};
  CommandButton Command69{this, "Command69"};
  // Text24(1) is the road page's gain step counter.
  ControlArray<TextBox> Text24{this, "Text24", {0, 1}};
  TextBox Text18{this, "Text18"};
  ControlArray<CommandButton> Command70{this, "Command70", 0, 1};

  // Injection type detection.
  Frame Frame6{this, "Frame6"};
  Label Label19{this, "Label19"};
  CommandButton Command30{this, "Command30"};
  CommandButton Command33{this, "Command33"};
  // Results: type, order, cylinders, with their captions.
  ControlArray<TextBox> Text10{this, "Text10", 0, 2};
  ControlArray<Label> Label44{this, "Label44", 0, 2};

  // Lambda page.
  Frame Frame3{this, "Frame3"};
  Frame Frame14{this, "Frame14"};
  ControlArray<OptionButton> Option8{this, "Option8", 0, 2};
  ControlArray<OptionButton> Option12{this, "Option12", 0, 1};
  CommandButton Command37{this, "Command37"};
  ControlArray<CommandButton> Command53{this, "Command53", 0, 1};
  Label Label8{this, "Label8"};

  // Calibration file page.
  Frame Frame2{this, "Frame2"};
  ComboBox Combo1{this, "Combo1"};
  ComboBox Combo2{this, "Combo2"};
  ComboBox Combo3{this, "Combo3"};
  ComboBox Combo10{this, "Combo10"};
  ControlArray<Label> Label1{this, "Label1", 0, 3};
  CommandButton Command27{this, "Command27"};

  // Diagnostic page.
  Frame Frame12{this, "Frame12"};
  ControlArray<TextBox> Text6{this, "Text6", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16}};
  ControlArray<Label> Label23{this, "Label23", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 14, 15, 16}};
  // The unit right of each measured value.
  ControlArray<Label> DataUnit{this, "DataUnit", {0, 1, 2, 3, 4, 5, 7, 8, 9}};
  CommandButton Command58{this, "Command58"};
  CommandButton Command67{this, "Command67"};

  // Calibration screen (Label2(0) is the ". CLB" of the calibration file page).
  Frame Frame11{this, "Frame11"};
  Frame Frame19{this, "Frame19"};
  Frame Frame20{this, "Frame20"};
  Frame Frame23{this, "Frame23"};
  Frame Frame24{this, "Frame24"};
  ControlArray<Frame> Frame30{this, "Frame30", 0, 1};
  CommandButton Command29{this, "Command29"};
  CommandButton Command60{this, "Command60"};
  CommandButton Command61{this, "Command61"};
  CommandButton Command62{this, "Command62"};
  ControlArray<Label> Label37{this, "Label37", 0, 9};
  ControlArray<Label> Label2{this, "Label2", 0, 8};
  ControlArray<Label> Label42{this, "Label42", 0, 1};
  ControlArray<Label> Label16{this, "Label16", 0, 1};
  ControlArray<TextBox> Text21{this, "Text21", 0, 10};
  ControlArray<TextBox> Text22{this, "Text22", 0, 7};
  ControlArray<Label> Label38{this, "Label38", {6}};
  ControlArray<Label> Label40{this, "Label40", 0, 3};
  Label Label3{this, "Label3"};
  Label Label55{this, "Label55"};
  Label Label56{this, "Label56"};
  Label Label61{this, "Label61"};
  Label Label60{this, "Label60"};
  Label Label29{this, "Label29"};
  CommandButton Command63{this, "Command63"};
  CommandButton Command43{this, "Command43"};
  CommandButton Command44{this, "Command44"};

  // Parameters page.
  Frame Frame18{this, "Frame18"};
  CommandButton Command57{this, "Command57"};
  ControlArray<TextBox> Text15{this, "Text15", 0, 3};
  ControlArray<TextBox> Text16{this, "Text16", 0, 3};
  ControlArray<Label> Label41{this, "Label41", 0, 3};
  ControlArray<Label> Label64{this, "Label64", 0, 1};
  ControlArray<Label> Label54{this, "Label54", 2, 5};

  // Road calibration page.
  Frame Frame13{this, "Frame13"};
  ComboBox Combo8{this, "Combo8"};
  ControlArray<OptionButton> Option11{this, "Option11", 0, 1};
  CommandButton Command49{this, "Command49"};
  CommandButton Command50{this, "Command50"};
  CommandButton Command52{this, "Command52"};
  CommandButton Command66{this, "Command66"};
  // The fit of gain and offset from the maps: its button, the result, a
  // note (the same road, a refusal, a limit), and one cell per MAP band under
  // the main plot with the error before (top row) and after (bottom row).
  CommandButton CommandRoadFit{this, "CommandRoadFit"};
  Label LabelRoadFit{this, "LabelRoadFit"};
  Label LabelRoadFitNote{this, "LabelRoadFitNote"};
  PictureBox PictureRoadBands{this, "PictureRoadBands"};
  ControlArray<Label> LabelRoadBands{this, "LabelRoadBands", 0, 1};

  // Element test page.
  Frame Frame5{this, "Frame5"};
  CommandButton Command38{this, "Command38"};
  CommandButton Command46{this, "Command46"};
  // What the injector flow test does and how long gas has flowed.
  Label LabelFlowTest{this, "LabelFlowTest"};

  // Injection times page.
  Frame Frame4{this, "Frame4"};
  Label Label14{this, "Label14"};
  Label Label6{this, "Label6"};
  CommandButton Command56{this, "Command56"};

  // Labels that the font switch names, on pages not described further.
  Label Label13{this, "Label13"};
  Label Label30{this, "Label30"};
  ControlArray<Label> Label31{this, "Label31", 5, 7};
  // ---- End of the controls named by the language file ----

  // --- Live data: the data page's graphs and fuel button, and the live boxes
  // of the lambda page ---
  // Graph 1 to 4: Picture1, Picture3, Picture4, Picture5. Graphs 1 and 2 have
  // their title in Label25(0) / Label26(0) and scale labels 1 to 10; graphs 3
  // and 4 their title in Label25(21) / Label26(21) and scale labels 20 down to 11.
  PictureBox Picture1{this, "Picture1"};
  PictureBox Picture3{this, "Picture3"};
  PictureBox Picture4{this, "Picture4"};
  PictureBox Picture5{this, "Picture5"};
  ControlArray<Label> Label25{this, "Label25", 0, 21};
  ControlArray<Label> Label26{this, "Label26", 0, 21};
  CommandButton Command54{this, "Command54"};
  ControlArray<Label> Label15{this, "Label15", 0, 9};
  ControlArray<TextBox> Text5{this, "Text5", 0, 1};
  // Text12(0) is the vehicle page's injection type, (1) and (2) the road
  // page's MAP and speed, (3) to (5) the lambda page's.
  ControlArray<TextBox> Text12{this, "Text12", {0, 1, 2, 3, 4, 5}};
  // --- End of the live data controls ---

  // --- Recording viewer: four lanes, each with its channel list and the top
  // and bottom of its scale; the time axis; the cursor's time (0) and the
  // twelve channels' values at the cursor (1 to 12) with their names; the
  // petrol legend, the file line, the buttons; the viewer's button on the
  // tools menu and on the data page ---
  Frame ViewerFrame{this, "ViewerFrame"};
  ControlArray<PictureBox> ViewerLane{this, "ViewerLane", 0, 3};
  ControlArray<ComboBox> ViewerChannel{this, "ViewerChannel", 0, 3};
  ControlArray<Label> ViewerTop{this, "ViewerTop", 0, 3};
  ControlArray<Label> ViewerBottom{this, "ViewerBottom", 0, 3};
  ControlArray<Label> ViewerAxis{this, "ViewerAxis", 0, 4};
  ControlArray<Label> ViewerName{this, "ViewerName", 0, 12};
  ControlArray<TextBox> ViewerValue{this, "ViewerValue", 0, 12};
  Label ViewerLegend{this, "ViewerLegend"};
  Label ViewerFile{this, "ViewerFile"};
  Label ViewerHint{this, "ViewerHint"};
  CommandButton ViewerOpen{this, "ViewerOpen"};
  CommandButton ViewerFit{this, "ViewerFit"};
  CommandButton ViewerExit{this, "ViewerExit"};
  CommandButton ViewerMenu{this, "ViewerMenu"};
  CommandButton ViewerData{this, "ViewerData"};

  // Restore points and differences: the tools menu's button and the page
  // that lists the points, compares two sources and writes a point back.
  CommandButton CommandRestorePoints{this, "CommandRestorePoints"};
  Frame FrameRestore{this, "FrameRestore"};
  ListBox ListRestorePoints{this, "ListRestorePoints"};
  ComboBox ComboCompareA{this, "ComboCompareA"};
  ComboBox ComboCompareB{this, "ComboCompareB"};
  ListBox ListDifferences{this, "ListDifferences"};
  CommandButton CommandRestore{this, "CommandRestore"};
  CommandButton CommandCompare{this, "CommandCompare"};
  CommandButton CommandRestoreExit{this, "CommandRestoreExit"};
  Label LabelRestoreStatus{this, "LabelRestoreStatus"};

  // The data page's recording: its mark (file, elapsed time) and stop button.
  Label LabelRecording{this, "LabelRecording"};
  CommandButton CommandStopRecording{this, "CommandStopRecording"};
  // The language page after SAVE: when the choice takes effect.
  Label LabelLanguageNote{this, "LabelLanguageNote"};
  // The road page after a gain or offset step: why the values stopped.
  Label LabelRoadStep{this, "LabelRoadStep"};
  // The step-by-step programming's step, beside its buttons.
  Label LabelWizardStep{this, "LabelWizardStep"};
  // Shown while the working copy differs from what the ECU holds.
  Label LabelNotWritten{this, "LabelNotWritten"};
  // The job report's buttons: on the calibration file page and in the
  // service tools group.
  CommandButton CommandReport{this, "CommandReport"};
  CommandButton CommandReportTools{this, "CommandReportTools"};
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
  Form5 form5;
};

}  // namespace form
