/*
 * Writes each live reading into the main window's value boxes, lamps, fuel button and fuel-level
 * prompt, and greys those controls while the link is lost. showReading calls one helper per area
 * of the reading, each writing only its own controls. The dependency bundle supplies the controls,
 * the shared live state (blink counter, graph assignment of the RPM box), the configuration, the
 * lambda state and the language. dim gathers the value controls into one list for stale_ to grey,
 * and undim has stale_ restore them.
 */
#include "pages/live_display.h"

#include "common/numeric.h"
#include "form/data_channels.h"
#include "lang/messages.h"
#include "pages/live_graphs.h"

namespace pages {

using live::LiveReading;

namespace {

using namespace form::palette;
using numeric::round;
using numeric::str;
using numeric::timeText;

// Back colour of the fault button while no fault is stored; a stored fault turns it light red
// instead.
constexpr form::Color kFaultButtonColor = form::Color::rgb(0xBB, 0xE0, 0xE3);
// Shown where no figure applies: the OEM sensor box when its option is off, and the nozzle box
// when the reading has no correction.
const std::string kNoValue = "---------";

}  // namespace

// Binds each reference to the form's control of the same name, so the display reaches only these
// controls.
LiveBoxes LiveBoxes::of(form::Form1& f) {
  return {.Text6 = f.Text6,
          .Text1 = f.Text1,
          .Text5 = f.Text5,
          .Label15 = f.Label15,
          .Command71 = f.Command71,
          .Command54 = f.Command54,
          .Text12 = f.Text12,
          .Option8 = f.Option8,
          .Frame9 = f.Frame9};
}

// Every helper runs on each reading, but fuelLevel does nothing unless the fuel level page is
// visible, and rpm stops early without a speed signal.
void LiveDisplay::showReading(const LiveReading& r) {
  flags(r);
  lamps(r);
  rpm(r);
  injectorTimes(r);
  temperatures(r);
  pressures(r);
  fuelLevel(r);
  fuelButton(r);
  nozzleCorrection(r);
}

void LiveDisplay::dim() {
  LiveBoxes& b = d_.boxes;
  // Collects every channel box and lamp box of the data page, every time box except Text1[0],
  // every RPM box beside the times, the OEM millivolt box and the fuel button.
  std::vector<form::Control*> shown;
  for (const data_channels::Channel& c : data_channels::kChannels) shown.push_back(&b.Text6[c.box]);
  for (const data_channels::Lamp& l : data_channels::kLamps) shown.push_back(&b.Text6[l.box]);
  for (int i : b.Text1.indices())
    if (i != 0) shown.push_back(&b.Text1[i]);
  for (int i : b.Text5.indices()) shown.push_back(&b.Text5[i]);
  shown.push_back(&b.Text12[3]);
  shown.push_back(&b.Command54);
  stale_.grey(shown, true);
}

void LiveDisplay::undim() {
  stale_.restore();
}

void LiveDisplay::flags(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  if (r.faultsStored())
    b.Command71.setBackPalette(kLightRed);
  else
    b.Command71.setBackColor(kFaultButtonColor);
  // Text6[16] shows the raw status word as a number.
  b.Text6[16].setText(str(r.StatusWord));
}

void LiveDisplay::lamps(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  auto lamp = [](form::TextBox& box, std::uint8_t on, std::uint8_t strong) {
    // A lamp is black when its bit is 0; otherwise it is red when the strong bit is 1 and green
    // for any other value, e.g. on = 1 and strong = 0 gives light green.
    box.setBackPalette(on == 0 ? kBlack : strong == 1 ? kLightRed : kLightGreen);
  };
  lamp(b.Text6[11], r.CorrectionBits[2], r.CorrectionBits[3]);
  lamp(b.Text6[12], r.CorrectionBits[4], r.CorrectionBits[5]);
  // Lamp 15 is lit only with status bit 15 set and bit 7 clear.
  const bool rtp = r.StatusBits[15] == 1 && r.StatusBits[7] == 0;
  b.Text6[15].setBackPalette(rtp ? kLightGreen : kBlack);
}

void LiveDisplay::rpm(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  // Without a speed signal both RPM boxes read " N.C. " in red and the warning label appears; the
  // return skips the colour reset below until a reading has the signal again.
  if (r.NoSpeedSignal) {
    b.Text6[0].setForePalette(kLightRed);
    b.Text6[0].setText(" N.C. ");
    b.Text5[0].setText(" N.C. ");
    b.Label15[1].setForePalette(kLightRed);
    b.Label15[1].setText(d_.lang.message(msg::kNoSpeedSignal));
    b.Label15[1].setVisible(true);
    return;
  }
  b.Label15[1].setVisible(false);
  // A plotted RPM box keeps its graph's colour, also after " N.C. ".
  const std::uint8_t graph = d_.state.BoxGraph[0];
  // BoxGraph holds the graph number plus one, 0 meaning none; e.g. 2 means graph 1, so the box
  // takes graphColour(1).
  b.Text6[0].setForeColor(graph == 0 ? form::Color::palette(kLightGreen) : graphColour(graph - 1));
  const std::string shown = r.EngineOff ? std::string(live::kEngineOffText) : str(r.Rpm);
  b.Text6[0].setText(shown);
  b.Text5[0].setText(shown);
}

void LiveDisplay::injectorTimes(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  b.Text1[1].setText(timeText(r.PetrolMs[0]));
  b.Text6[1].setText(timeText(r.PetrolMs[0]));

  // On petrol the gas time box is blanked and disabled; on gas it is enabled again before the time
  // is written.
  if (r.OnPetrol) {
    b.Text6[2].setText("   ");
    b.Text6[2].setEnabled(false);
  } else {
    b.Text6[2].setEnabled(true);
    b.Text6[2].setText(timeText(r.GasMs));
  }

  // The other injectors' petrol times, as far as the engine has cylinders.
  struct Other {
    int cylinder, box, shownAbove;
  };
  // Each entry is a cylinder, its Text1 box and the cylinder count it needs to exceed. With
  // ConfigBlock[80] = 4, cylinders 2 to 4 (limit 0) show in boxes 10 to 12, while boxes 2, 13, 14
  // and 15 are blanked.
  constexpr Other others[] = {{2, 10, 0}, {5, 2, 4},  {3, 11, 0}, {6, 13, 5},
                              {4, 12, 0}, {7, 14, 6}, {8, 15, 7}};
  const double cylinders = d_.config.ConfigBlock[80];
  for (const Other& o : others)
    b.Text1[o.box].setText(cylinders > o.shownAbove ? timeText(r.PetrolMs[o.cylinder - 1]) : " ");
}

void LiveDisplay::blink(form::TextBox& box) {
  LiveState& s = d_.state;
  // Counts 1 to 4 give black and 5 to 8 yellow, after 8 it resets to 0, so one cycle takes eight
  // calls; each call, from any box, advances it.
  ++s.BlinkCounter;
  box.setBackPalette(s.BlinkCounter <= 4 ? kBlack : kYellow);
  if (s.BlinkCounter > 7) s.BlinkCounter = 0;
}

void LiveDisplay::temperatures(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  struct Sensor {
    double celsius;
    bool faulty;
    form::TextBox& box;
  };
  // Water temperature goes to Text6[7] and gas temperature to Text6[8]; a faulty sensor blinks, a
  // good one stays black.
  for (const Sensor& t : {Sensor{r.WaterTempC, r.WaterTempFaulty, b.Text6[7]},
                          Sensor{r.GasTempC, r.GasTempFaulty, b.Text6[8]}}) {
    t.box.setText(str(t.celsius));
    if (t.faulty)
      blink(t.box);
    else
      t.box.setBackPalette(kBlack);
  }
}

void LiveDisplay::pressures(const LiveReading& r) {
  LiveBoxes& b = d_.boxes;
  b.Text6[4].setText(str(r.GasPressureMbar));
  // The upper limit follows the gas type; without one only the lower applies.
  const auto& o = d_.config.OptionFlags;
  // OptionFlags[11] sets an upper limit of 4000, else OptionFlags[9] one of 2500; with neither the
  // limit is 0 and only the lower bound of 500 applies. E.g. 3000 mbar blinks under [9] but not
  // under [11].
  const double limit = o[11] == 1 ? 4000 : o[9] == 1 ? 2500 : 0;
  if (r.GasPressureMbar < 500 || (limit > 0 && r.GasPressureMbar > limit))
    blink(b.Text6[4]);
  else
    b.Text6[4].setBackPalette(kBlack);
  d_.loop.doEvents();

  // Only with the OEM MAP option checked are the raw counts kept in the lambda state and the
  // scaled millivolts shown.
  if (b.Option8[2].checked()) {
    d_.lambda.OemMapRaw = r.MapCounts;
    d_.lambda.OemSensorMv = round(r.MapCounts * 1.2143);
    b.Text12[3].setText(str(d_.lambda.OemSensorMv));
  } else {
    b.Text12[3].setText(kNoValue);
  }
  b.Text6[3].setText(str(r.MapMbar));
  b.Text6[5].setText(str(r.DeltaPMbar));
  b.Text6[9].setText(str(r.BatteryVolts));
}

void LiveDisplay::fuelLevel(const LiveReading& r) {
  if (!d_.boxes.Frame9.visible()) return;
  form::Form2& p = d_.promptWindow;
  // With status bit 2 set the waiting prompt is hidden and the fuel level voltage is shown in
  // Text1[9].
  if (r.StatusBits[2] == 1) {
    d_.prompt.hide();
    d_.boxes.Text1[9].setText(str(r.FuelLevelVolts));
    d_.loop.doEvents();
  } else if (!p.visible()) {
    for (form::Control* c : std::initializer_list<form::Control*>{&p.Command1, &p.Command3,
                                                                  &p.Command4, &p.ProgressBar1})
      c->setVisible(false);
    // Its "ÇIKIŞ" leaves the page, so a sensor that never gets ready cannot
    // keep the window locked.
    p.Command2.setVisible(true);
    p.Label1.setText(d_.lang.message(msg::kFuelLevelWait));
    d_.prompt.show();
    d_.loop.doEvents();
  }
}

void LiveDisplay::fuelButton(const LiveReading& r) {
  form::CommandButton& b = d_.boxes.Command54;
  b.setText(r.FuelWord);
  b.setBackPalette(r.OnPetrol ? kLightRed : kLightGreen);
}

void LiveDisplay::nozzleCorrection(const LiveReading& r) {
  form::TextBox& box = d_.boxes.Text6[10];
  // Without a correction the box shows dashes; otherwise 4 or less reads low, 40 or more high, and
  // anything between in band, e.g. 12 is in band.
  if (!r.Correction) {
    box.setText(kNoValue);
    return;
  }
  const double c = *r.Correction;
  box.setText(d_.lang.message(c <= 4    ? msg::kCorrectionLow
                              : c >= 40 ? msg::kCorrectionHigh
                                        : msg::kInBand));
}

}  // namespace pages
