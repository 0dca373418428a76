/*
 * Shows or hides the form's controls for each injector and each bank according to the cylinder
 * mask in the config block. Masks 15, 63 and 255 give 4, 6 and 8 injectors, with half as many
 * banks. Any other mask returns before any control is touched.
 */
#include "pages/injector_layout.h"

#include "config/config_codecs.h"

namespace pages {

void injectorLayout(const ConfigState& cfg, form::Form1& f) {
  const double mask = cfg.ConfigBlock[config::CylinderMask];
  int injectors = 0;
  if (mask == 15)
    injectors = 4;
  else if (mask == 63)
    injectors = 6;
  else if (mask == 255)
    injectors = 8;
  else
    return;
  const int banks = injectors / 2;

  // Entry i is the Text1 index of injector i's time box; those boxes are not numbered in injector
  // order.
  static constexpr int kTimeBox[8] = {1, 10, 11, 12, 2, 13, 14, 15};
  for (int i = 0; i < 8; ++i) {
    const bool shown = i < injectors;
    f.Text1[kTimeBox[i]].setVisible(shown);
    (i < 4 ? f.Label4[i] : f.Label5[i - 4]).setVisible(shown);
    f.Option9[2 + i].setVisible(shown);
  }
  for (int b = 0; b < 4; ++b) {
    f.Command64[b].setVisible(b < banks);
    f.Label18[b].setVisible(b < banks);
  }
  const bool vEngine = injectors > 4;
  f.Label17[8].setVisible(vEngine);
  f.Check9.setVisible(vEngine);
}

}  // namespace pages
