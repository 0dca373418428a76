#pragma once

#include <QWidget>

#include "ecusim/ecu_simulator.h"
#include "lang/language_state.h"

namespace ui {

// The simulated car under --simulate, so that a fitter can rehearse every job
// and a trainer can show every failure: the electrical load, idle or the road
// cycle, the tank's level sender, the cable and a car that refuses gas.
// Captions in the fitter's language (`charset` decodes them).
class SimulatedCarPanel : public QWidget {
 public:
  static constexpr int kHeight = 64;

  SimulatedCarPanel(ecusim::EcuSimulator& ecu, const LanguageState& lang, int charset,
                    QWidget* parent = nullptr);
};

}  // namespace ui
