/*
 * Builds the table that tells the language-file reader where the text of each slot goes: to
 * controls as their caption, onto the end of a list, or into a string of the LanguageState.
 * Caption slots are filled through the local lambda, and list and kept targets are set directly,
 * so one slot can have several uses. Any slot this function never names keeps the empty SlotUse,
 * and its text is dropped. The table holds pointers into forms and state, so both must outlive it.
 */
#include "lang/slot_table.h"

namespace lang {

SlotTable languageSlots(form::Forms& forms, LanguageState& state) {
  form::Form1& m = forms.form1;
  form::Form2& p = forms.form2;
  // Each entry starts as the SlotUse defaults, with no captions and null list and kept.
  SlotTable t;
  // Replaces the slot's whole caption list, so a second call for the same slot would drop the
  // first one's controls. The operator[] of std::array does no bounds check, so slot must not
  // exceed kSlotCount.
  auto captions = [&t](int slot, std::vector<form::Control*> controls) {
    t[slot].captions = std::move(controls);
  };

  captions(1, {&m.Frame14});
  captions(2, {&m.Frame3});
  captions(3, {&m.Command48});
  captions(4, {&m.Command1});
  captions(5, {&m.Command12});
  captions(6, {&m.Command2});
  captions(7, {&m.Command3});
  captions(8, {&m.Command4});
  // One text serves ten buttons on two forms.
  captions(9, {&p.Command2, &m.Command5, &m.Command56, &m.Command58, &m.Command19, &m.Command66,
               &m.Command46, &m.Command27, &m.Command23, &m.Command29});
  captions(10, {&m.Command6});
  captions(11, {&m.Command7});
  captions(12, {&m.Command9});
  captions(13, {&m.Command10});
  captions(14, {&m.Command11});
  captions(16, {&m.Command8});
  captions(17, {&m.Command13});
  captions(18, {&m.Command14});
  captions(19, {&m.Command15});
  captions(20, {&m.Command31, &m.Frame32});
  captions(21, {&m.Command24});
  captions(22, {&m.Command16});
  captions(23, {&m.Command55, &m.Label14});
  captions(24, {&m.Command17, &m.Frame5});
  captions(25, {&m.Command65});
  captions(26, {&m.Command71});
  captions(27, {&m.Command18});
  captions(28, {&m.Command20});
  captions(29, {&m.Command67, &m.Command59, &m.Command25});
  captions(30, {&p.Command1, &m.Command60});
  // Slot 30 is shown on two buttons and is also kept in StartText.
  t[30].kept = &state.StartText;
  captions(32, {&m.Command61});
  t[32].kept = &state.StopText;
  captions(33, {&m.Command40});
  captions(34, {&m.Command38});
  captions(35, {&m.Command57, &forms.form3.Command1, &p.Command4});
  captions(36, {&m.Command26});
  captions(37, {&m.Command68[0]});
  captions(38, {&p.Command3, &m.Command68[1]});
  captions(39, {&m.Command37});
  t[39].kept = &state.CalibrateText;
  captions(40, {&m.Command41, &m.Label92});
  captions(41, {&m.Command62, &m.Frame18});
  captions(42, {&m.Label37[1], &m.Label73[3]});
  captions(43, {&m.Label37[4]});
  captions(44, {&m.Label37[6]});
  captions(45, {&m.Label2[2], &m.Label2[3]});
  captions(46, {&m.Label2[4], &m.Label2[1]});
  captions(47, {&m.Label42[1]});
  captions(48, {&m.Label42[0]});
  captions(49, {&m.Label73[0]});
  captions(50, {&m.Label73[1]});
  captions(53, {&m.Frame19});
  captions(54, {&m.Frame20});
  captions(55, {&m.Frame24});
  captions(56, {&m.Frame23});
  // Fills three runs at once: i = 2 sets slot 61 to Label4[2], slot 65 to Label5[2] and slot 77 to
  // Label18[2].
  for (int i = 0; i < 4; ++i) {
    captions(59 + i, {&m.Label4[i]});
    captions(63 + i, {&m.Label5[i]});
    captions(75 + i, {&m.Label18[i]});
  }
  captions(67, {&m.Label23[7]});
  captions(68, {&m.Label23[8]});
  captions(69, {&m.Label21[2]});
  captions(70, {&m.Label1[2]});
  captions(71, {&m.Label1[1]});
  captions(72, {&m.Label1[0]});
  captions(73, {&m.Label1[3]});
  captions(79, {&m.Option9[0]});
  captions(80, {&m.Option9[1]});
  captions(82, {&m.Label17[2]});
  captions(83, {&m.Label17[1]});
  captions(84, {&m.Label17[0]});
  captions(85, {&m.Label17[5]});
  // Slots 86 and 87 each append their text to Combo9.
  t[86].list = &m.Combo9;
  t[87].list = &m.Combo9;
  // Slots 88 to 90 are only kept, in InjectionTypeNames[0] to [2], and caption nothing.
  for (int i = 0; i < 3; ++i) t[88 + i].kept = &state.InjectionTypeNames[i];
  // Seven slots, 100 to 106, each add one entry to Combo7.
  for (int slot = 100; slot <= 106; ++slot) t[slot].list = &m.Combo7;
  captions(107, {&m.Frame7});
  captions(108, {&m.Frame8[0]});
  // Slots 109 to 113 caption Option1[5] to Option1[9].
  for (int i = 0; i < 5; ++i) captions(109 + i, {&m.Option1[5 + i]});
  captions(114, {&m.Check4});
  captions(115, {&m.Option2[0]});
  captions(116, {&m.Option2[1]});
  captions(117, {&m.Frame9});
  captions(120, {&m.Option12[0], &m.Option8[0]});
  captions(121, {&m.Option12[1], &m.Option8[1]});
  captions(122, {&m.Frame8[2]});
  captions(123, {&m.Frame8[1]});
  captions(124, {&m.Frame8[3]});
  captions(125, {&m.Check1, &m.Check5, &m.Check3, &m.Check6, &m.Check8, &m.Check9});
  captions(126, {&m.Option6[0]});
  captions(127, {&m.Option6[1]});
  captions(128, {&m.Label37[7]});
  captions(129, {&m.Option7[0]});
  captions(132, {&m.Frame8[4]});
  captions(133, {&m.Frame8[5]});
  captions(134, {&m.Option5[0]});
  // Slots 135 to 137 each caption Option5[i] and Option10[i], while Option5[0] and Option10[0] get
  // their own slots, 134 and 138.
  for (int i = 1; i <= 3; ++i) captions(134 + i, {&m.Option5[i], &m.Option10[i]});
  captions(138, {&m.Option10[0]});
  captions(143, {&m.Option7[2]});
  captions(146, {&m.Label17[3]});
  captions(147, {&m.Label17[4]});
  captions(149, {&m.Command69});
  captions(151, {&m.Frame6});
  captions(154, {&m.Check7});
  captions(155, {&m.Option4[0]});
  captions(156, {&m.Option4[1]});
  captions(158, {&m.Label17[9]});
  captions(159, {&m.Label17[10]});
  captions(160, {&m.Option2[2]});
  captions(161, {&m.Command49});
  captions(162, {&m.Command52});
  captions(163, {&m.Command50});
  return t;
}

}  // namespace lang
