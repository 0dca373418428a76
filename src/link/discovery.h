#pragma once

#include "link/link.h"

namespace ecu_link {

// Finds the ECU: tries COM1 to COM18 in turn with a live-data request and
// keeps the first port on which a live frame comes back within 300 ms. The
// search repeats until an ECU answers.
class PortDiscovery {
 public:
  PortDiscovery(LinkDeps deps, Link& link);

 private:
  // One pass over all ports; runs inside a Timer19 event.
  void searchPass();
  // Probes port n; returns true when the pass ends there.
  bool kombul(int n);
  void sor();
  void showStatus(const std::string& text, int paletteColour);
  // A port the system refused to open may be the ECU's: say once how to get
  // access, or the fitter would only ever see "no ECU".
  void reportDeniedAccess();

  LinkDeps d_;
  Link& link_;
  std::string firstDenial_;
  bool denialReported_ = false;
};

}  // namespace ecu_link
