/*
 * Wires the vehicle page's controls to the configuration block and refills the page from it.
 * artipi() loads the ECU's blocks, fills the boxes through tipi() and the section decoders, shows
 * Frame32 and clears SettingsChanged. tipi() sets the lists from code while SuppressComboEvents is
 * 1, so editing() is false and any combo handler it triggers writes nothing. Each real edit sets
 * SettingsChanged, writes ConfigBlock, OptionFlags2 or the data table, then calls the decoders
 * that redraw the affected sections.
 */
#include "pages/vehicle_page.h"

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "config/injector_types.h"
#include "config/vehicle_codecs.h"
#include "lang/messages.h"

namespace pages {

using namespace config;

VehiclePage::VehiclePage(VehiclePageDeps deps) : d_(deps) {
  form::Form1& f = d_.form;
  f.Command31.onClick = [this] {
    opening_.run([this] {
      d_.entry.hideWizardButtons();
      artipi();
    });
  };
  f.Combo6.onClick = [this] { chooseNozzle(); };
  f.Combo9.onClick = [this] { chooseP1Sensor(); };
  f.Combo7.onClick = [this] { chooseInjectorType(); };
  struct Scroll {
    form::HScrollBar& bar;
    int entry;
    void (SectionDecoders::*show)();
  };
  // Both bars share one handler: the block entry to write and the decoder to redraw travel in the
  // captured copy of Scroll.
  for (const Scroll& s : {Scroll{f.HScroll4, InjectionDelay, &SectionDecoders::injdelay},
                          Scroll{f.HScroll5, DoublePulseTime, &SectionDecoders::dabilpals}}) {
    s.bar.onChange = [this, s] {
      // A bar value set by code while SuppressScrollEvents is 1 must not count as an edit or
      // change the block.
      if (d_.config.SuppressScrollEvents == 1) return;
      d_.settings.SettingsChanged = 1;
      setWord(d_.config.ConfigBlock, s.entry, static_cast<unsigned>(s.bar.value()));
      (d_.decoders.*s.show)();
    };
  }
  struct Box {
    form::CheckBox& box;
    int flag;
  };
  // Check8 writes OptionFlags2 entry 0, and Check9 writes entry 4, as 1 or 0.
  for (const Box& b : {Box{f.Check8, 0}, Box{f.Check9, 4}}) {
    b.box.onClick = [this, b] {
      d_.settings.SettingsChanged = 1;
      d_.config.OptionFlags2[b.flag] = b.box.checked() ? 1 : 0;
      d_.decoders.konvert();
    };
  }
  // Command70(0) steps the minimum gas time up and Command70(1) steps it down.
  for (int b = 0; b <= 1; ++b) f.Command70[b].onClick = [this, b] { stepMinGasTime(b); };
}

void VehiclePage::artipi() {
  // A failed read of the blocks leaves the page unopened and nothing refilled.
  if (!d_.entry.loadBlocks()) return;
  SectionDecoders& dec = d_.decoders;
  dec.tkonvert();
  tipi();
  for (auto show :
       {&SectionDecoders::gazbat, &SectionDecoders::benzbat, &SectionDecoders::injhold,
        &SectionDecoders::injduty, &SectionDecoders::frekans, &SectionDecoders::injdelay,
        &SectionDecoders::dabilpals, &SectionDecoders::akis, &SectionDecoders::gazolu})
    (dec.*show)();
  d_.entry.showPage({&d_.form.Frame32});
  // Boxes set from code while filling the page count as clicks; the page
  // opens unchanged.
  d_.settings.SettingsChanged = 0;
}

void VehiclePage::tipi() {
  form::Form1& f = d_.form;
  const ConfigState& c = d_.config;
  d_.settings.SuppressComboEvents = 1;
  const VehicleView view =
      vehicleView(c.ConfigBlock, c.OptionFlags, c.OptionFlags2,
                  d_.shared.DataTable[data_table::MinGasTime], d_.values.DetectionValues[8]);
  if (view.cylinderOutputs)
    f.Text24[0].setText(d_.lang.message(msg::kFourOutputs + (*view.cylinderOutputs - 4) / 2));
  f.Text18.setText(numeric::plainStr(view.cylinderCount));
  if (view.injectionTypeEntry)
    f.Text12[0].setText(d_.lang.InjectionTypeNames[*view.injectionTypeEntry]);
  f.Combo9.setListIndex(view.p1Sensor);
  // An unknown injector type or nozzle leaves its list with no selection (-1).
  f.Combo7.setListIndex(view.injectorType.value_or(-1));
  f.Combo6.setListIndex(view.nozzle.value_or(-1));
  d_.settings.SuppressComboEvents = 0;
}

void VehiclePage::chooseNozzle() {
  const int nozzle = d_.form.Combo6.listIndex();
  // A negative index means nothing is chosen, and is ignored like a change made by code.
  if (!editing() || nozzle < 0) return;
  ConfigState& c = d_.config;
  d_.settings.SettingsChanged = 1;
  c.ConfigBlock[NozzleIndex] = nozzle;
  updateFlowConstant(c.ConfigBlock, c.OptionFlags, c.OptionFlags2);
  d_.decoders.akis();
}

void VehiclePage::chooseP1Sensor() {
  const int sensor = d_.form.Combo9.listIndex();
  if (!editing() || sensor < 0) return;
  d_.settings.SettingsChanged = 1;
  config::chooseP1Sensor(d_.config.ConfigBlock, d_.config.OptionFlags, sensor);
  d_.decoders.konvert();
}

void VehiclePage::chooseInjectorType() {
  const int type = d_.form.Combo7.listIndex();
  // The index must name one of the kInjectorTypes entries.
  if (!editing() || type < 0 || type >= kInjectorTypes) return;
  ConfigState& c = d_.config;
  d_.settings.SettingsChanged = 1;
  // The injector type also sets a new minimum gas time word, so the flow, gas and conversion
  // sections are all redrawn.
  d_.shared.DataTable[data_table::MinGasTime] =
      config::chooseInjectorType(c.ConfigBlock, c.OptionFlags, c.OptionFlags2, type);
  d_.decoders.akis();
  d_.decoders.gazolu();
  d_.decoders.konvert();
}

void VehiclePage::stepMinGasTime(int button) {
  d_.settings.SettingsChanged = 1;
  double& word = d_.shared.DataTable[data_table::MinGasTime];
  // The stored word is turned into milliseconds, stepped, and turned back, so the box shows the
  // stepped value in ms.
  const double ms =
      steppedMinGasTime(minGasTimeMs(word), button == 0 ? Direction::Plus : Direction::Minus);
  word = minGasTimeWord(ms);
  d_.form.Text7[2].setText(numeric::plainStr(ms));
}

}  // namespace pages
