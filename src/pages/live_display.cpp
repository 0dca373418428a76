#include "pages/live_display.h"

#include <numeric>

#include "common/numeric.h"
#include "form/data_channels.h"
#include "lang/messages.h"
#include "live/live_decode.h"
#include "pages/live_graphs.h"

namespace pages {

using namespace live;

namespace {

using namespace form::palette;
using numeric::round;
using numeric::str;
using numeric::timeText;

constexpr form::Color kFaultButtonColor = form::Color::rgb(0xBB, 0xE0, 0xE3);
const std::string kNoValue = "---------";

}  // namespace

void LiveDisplay::show() {
  flags();
  bankButtons();
  lamps();
  rpm();
  injectorTimes();
  temperatures();
  pressures();
  fuelLevel();
  fuelButton();
  nozzleCorrection();
}

void LiveDisplay::dim() {
  form::Form1& f = d_.forms.form1;
  std::vector<form::Control*> shown;
  for (const data_channels::Channel& c : data_channels::kChannels) shown.push_back(&f.Text6[c.box]);
  for (const data_channels::Lamp& l : data_channels::kLamps) shown.push_back(&f.Text6[l.box]);
  for (int i : f.Text1.indices())
    if (i != 0) shown.push_back(&f.Text1[i]);
  for (int i : f.Text5.indices()) shown.push_back(&f.Text5[i]);
  shown.push_back(&f.Text12[3]);
  shown.push_back(&f.Command54);
  stale_.grey(shown, true);
}

void LiveDisplay::undim() {
  stale_.restore();
}

void LiveDisplay::flags() {
  const LiveFrame& fr = d_.frame;
  LiveState& s = d_.state;
  form::Form1& f = d_.forms.form1;
  s.FaultBits = bitsOf<16>(fr.word(field::kFaultFlags));
  if (s.FaultBits[12] == 1)
    f.Command71.setBackPalette(kLightRed);
  else
    f.Command71.setBackColor(kFaultButtonColor);
  f.Text6[16].setText(str(fr.word(field::kStatusFlags)));
  s.StatusBits = bitsOf<16>(fr.word(field::kStatusFlags));
  s.CorrectionBits = bitsOf<8>(fr.byte(field::kCorrectionFlags));
  s.TestBits = bitsOf<8>(fr.byte(field::kTestFlags));
  // The fuel flag is split here, ahead of the steps that read it, so that
  // every box of a frame follows that frame's fuel.
  s.ModeBits = bitsOf<8>(fr.byte(field::kModeFlags));
}

void LiveDisplay::bankButtons() {
  LiveState& s = d_.state;
  if (s.InjTimesPageActive != 1) return;
  form::Form1& f = d_.forms.form1;
  for (int i = 0; i <= 3; ++i) {
    const bool gas = s.TestBits[i] == 1;
    f.Command64[i].setBackPalette(gas ? kLightGreen : kLightRed);
    f.Command64[i].setText(d_.lang.message(gas ? msg::kOnGas : msg::kOnPetrol));
    s.BankOnGas[i] = gas ? 1 : 0;
  }
}

void LiveDisplay::lamps() {
  const LiveState& s = d_.state;
  form::Form1& f = d_.forms.form1;
  auto lamp = [](form::TextBox& box, std::uint8_t on, std::uint8_t strong) {
    box.setBackPalette(on == 0 ? kBlack : strong == 1 ? kLightRed : kLightGreen);
  };
  lamp(f.Text6[11], s.CorrectionBits[2], s.CorrectionBits[3]);
  lamp(f.Text6[12], s.CorrectionBits[4], s.CorrectionBits[5]);
  const bool rtp = s.StatusBits[15] == 1 && s.StatusBits[7] == 0;
  f.Text6[15].setBackPalette(rtp ? kLightGreen : kBlack);
}

void LiveDisplay::rpm() {
  LiveState& s = d_.state;
  form::Form1& f = d_.forms.form1;
  double rpm = rpmFromPeriod(d_.frame.word(field::kRpmPeriod));
  const bool signalWired = d_.config.OptionFlags2[1] == 1;
  if (!signalWired || s.StatusBits[1] == 1) {
    f.Label15[1].setVisible(false);
    // A plotted RPM box keeps its graph's colour, also after " N.C. ".
    f.Text6[0].setForeColor(s.BoxGraph[0] == 0 ? form::Color::palette(kLightGreen)
                                               : graphColour(s.BoxGraph[0] - 1));
    if (rpm == kEngineStoppedRpm) {
      f.Text6[0].setText("C.OFF");
      f.Text5[0].setText("C.OFF");
      record(0, std::string("C.OFF"));
    } else {
      if (d_.lambda.RpmScaleUsed == 1) rpm *= d_.lambda.RpmScale;
      rpm = round(rpm);
      record(0, rpm);
      f.Text6[0].setText(str(rpm));
      f.Text5[0].setText(str(rpm));
    }
  } else {
    f.Text6[0].setForePalette(kLightRed);
    f.Text6[0].setText(" N.C. ");
    f.Text5[0].setText(" N.C. ");
    f.Label15[1].setForePalette(kLightRed);
    f.Label15[1].setText(d_.lang.message(msg::kNoSpeedSignal));
    f.Label15[1].setVisible(true);
  }
  plot(0, rpm);
}

void LiveDisplay::injectorTimes() {
  LiveState& s = d_.state;
  const LiveFrame& fr = d_.frame;
  form::Form1& f = d_.forms.form1;

  petrolMs_ = injectionMsExact(fr.word(field::kPetrolTime1));
  const double t = round(petrolMs_, 2);
  record(1, t);
  f.Text1[1].setText(timeText(t));
  f.Text6[1].setText(timeText(t));
  plot(1, t);

  gasMs_ = injectionMsExact(fr.word(field::kGasTime1));
  const double g = round(gasMs_, 2);
  if (s.ModeBits[5] == 1) {
    f.Text6[2].setText("   ");
    f.Text6[2].setEnabled(false);
    record(2, 0.0);
  } else {
    f.Text6[2].setEnabled(true);
    record(2, g);
    f.Text6[2].setText(timeText(g));
  }
  plot(2, g);

  // The other injectors' petrol times, as far as the engine has cylinders.
  struct Other {
    int field, box, shownAbove;
  };
  constexpr Other others[] = {{field::kPetrolTime2, 10, 0}, {field::kPetrolTime5, 2, 4},
                              {field::kPetrolTime3, 11, 0}, {field::kPetrolTime6, 13, 5},
                              {field::kPetrolTime4, 12, 0}, {field::kPetrolTime7, 14, 6},
                              {field::kPetrolTime8, 15, 7}};
  const double cylinders = d_.config.ConfigBlock[80];
  for (const Other& o : others)
    f.Text1[o.box].setText(cylinders > o.shownAbove ? timeText(injectionMs(fr.word(o.field)))
                                                    : " ");

  s.GraphY[6] = static_cast<std::int16_t>(data_channels::rows::whole(
      data_channels::kGraphBottom -
      ((fr.byte(field::kLambdaRaw) - s.LambdaGraphOffset) * s.LambdaGraphScale + 10)));
  record(6, lambdaVolts(fr.byte(field::kLambdaRaw)));
}

void LiveDisplay::plot(int box, double value) {
  d_.state.GraphY[box] = data_channels::channelOfBox(box)->row(value);
}

void LiveDisplay::blink(form::TextBox& box) {
  LiveState& s = d_.state;
  ++s.BlinkCounter;
  box.setBackPalette(s.BlinkCounter <= 4 ? kBlack : kYellow);
  if (s.BlinkCounter > 7) s.BlinkCounter = 0;
}

void LiveDisplay::temperatures() {
  const LiveFrame& fr = d_.frame;
  form::Form1& f = d_.forms.form1;
  struct Sensor {
    std::uint8_t raw;
    double celsius;
    bool faulty;
    form::TextBox& box;
    int recordIndex;
  };
  const std::uint8_t water = fr.byte(field::kWaterTempRaw);
  const std::uint8_t gas = fr.byte(field::kGasTempRaw);
  for (const Sensor& t : {Sensor{water, coolantC(water), coolantFaulty(water), f.Text6[7], 7},
                          Sensor{gas, gasTempC(gas), gasTempFaulty(gas), f.Text6[8], 8}}) {
    record(t.recordIndex, t.celsius);
    t.box.setText(str(t.celsius));
    if (t.faulty)
      blink(t.box);
    else
      t.box.setBackPalette(kBlack);
  }
}

void LiveDisplay::pressures() {
  const LiveFrame& fr = d_.frame;
  form::Form1& f = d_.forms.form1;

  p1_ = gasPressureMbar(fr.word(field::kGasPressureRaw));
  record(4, p1_);
  f.Text6[4].setText(str(p1_));
  plot(4, p1_);
  // The upper limit follows the gas type; without one only the lower applies.
  const auto& o = d_.config.OptionFlags;
  const double limit = o[11] == 1 ? 4000 : o[9] == 1 ? 2500 : 0;
  if (p1_ < 500 || (limit > 0 && p1_ > limit))
    blink(f.Text6[4]);
  else
    f.Text6[4].setBackPalette(kBlack);
  d_.loop.doEvents();

  const double m = mapCounts(fr.byte(field::kMapRaw), fr.byte(field::kMapRaw + 1));
  if (f.Option8[2].checked()) {
    d_.lambda.OemMapRaw = m;
    d_.lambda.OemSensorMv = round(m * 1.2143);
    f.Text12[3].setText(str(d_.lambda.OemSensorMv));
  } else {
    f.Text12[3].setText(kNoValue);
  }
  const double map = mapMbar(m);
  record(3, map);
  f.Text6[3].setText(str(map));
  plot(3, map);

  const double deltaP = p1_ - map;
  record(5, deltaP);
  f.Text6[5].setText(str(deltaP));
  plot(5, deltaP);

  const double volts = batteryVolts(fr.byte(field::kBatteryRaw), fr.byte(field::kBatteryRaw + 1));
  record(9, volts);
  f.Text6[9].setText(str(volts));
}

void LiveDisplay::fuelLevel() {
  form::Forms& forms = d_.forms;
  if (!forms.form1.Frame9.visible()) return;
  if (d_.state.StatusBits[2] == 1) {
    d_.prompt.hide();
    forms.form1.Text1[9].setText(str(fuelLevelVolts(d_.frame.byte(field::kFuelLevelRaw))));
    d_.loop.doEvents();
  } else if (!forms.form2.visible()) {
    form::Form2& p = forms.form2;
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

void LiveDisplay::fuelButton() {
  form::CommandButton& b = d_.forms.form1.Command54;
  const bool petrol = d_.state.ModeBits[5] == 1;
  b.setText(d_.lang.message(petrol ? msg::kOnPetrol : msg::kOnGas));
  b.setBackPalette(petrol ? kLightRed : kLightGreen);
  d_.state.FuelText = b.text();
}

void LiveDisplay::nozzleCorrection() {
  LiveState& s = d_.state;
  form::TextBox& box = d_.forms.form1.Text6[10];
  double c = -15;
  if (petrolMs_ != 0 && gasMs_ != 0 && s.ModeBits[5] != 1) {
    c = (gasMs_ - petrolMs_) / petrolMs_ * 100;
    box.setText(d_.lang.message(c <= 4    ? msg::kCorrectionLow
                                : c >= 40 ? msg::kCorrectionHigh
                                          : msg::kInBand));
  } else {
    box.setText(kNoValue);
  }
  c = std::clamp(c, -15.0, 60.0);
  if (s.CorrectionRingIndex > 5) s.CorrectionRingIndex = 0;
  s.CorrectionRing[s.CorrectionRingIndex] = static_cast<float>(c);
  c = round(std::accumulate(s.CorrectionRing.begin(), s.CorrectionRing.end(), 0.0) / 6);
  ++s.CorrectionRingIndex;
  record(10, c);
  plot(10, c);
}

}  // namespace pages
