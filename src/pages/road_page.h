#pragma once

#include <filesystem>
#include <functional>

#include "calibration/calibration_state.h"
#include "calibration/calibration_values.h"
#include "calibration/map_files.h"
#include "calibration/road_fit.h"
#include "calibration/road_map.h"
#include "common/opening_guard.h"
#include "common/shared_state.h"
#include "config/config_state.h"
#include "form/form1.h"
#include "lang/language_state.h"
#include "link/link.h"
#include "link/link_state.h"
#include "live/calibration_cycle.h"
#include "pages/calibration_screen.h"
#include "platform/core/dialogs.h"
#include "platform/core/event_loop.h"

namespace pages {

struct RoadPageDeps {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  form::Form1& form;
  SharedState& shared;
  LinkState& linkState;
  const ConfigState& config;
  const LanguageState& lang;
  CalibrationState& state;
  CalibrationValues& values;
  ecu_link::Link& link;
  live::CalibrationCycle& cycle;
  CalibrationScreen& screen;
  std::filesystem::path systemFilesDir;  // where the map files live
};

// The road calibration page Frame13 ("YOL AYARI"): points of the frames in
// the engine-speed window plotted and stored in the petrol or gas map, gain
// and offset steps with the gas points re-plotted as they would lie, and the
// run's values taken as the calibration on leaving.
class RoadPage {
 public:
  explicit RoadPage(RoadPageDeps deps);
  RoadPage(const RoadPage&) = delete;
  RoadPage& operator=(const RoadPage&) = delete;

  // Task 126, per frame of the stream.
  bool frame();

  // The page was left: the calibration file page opens.
  std::function<void()> roadLeft;
  // The fitter took a fit of the road maps.
  std::function<void(const calibration::RoadFit&)> fitTaken;

 private:
  void open();
  void chooseBank(int bank);
  void toggleRecording();
  void step(const std::optional<calibration::RoadRun>& next);
  void grafciz();
  void switchFuel();
  void loadPrevious();
  void deleteMaps();
  void deleteGasMap();
  void leave();
  void fitFromMaps();
  void showBands(const std::vector<calibration::RoadFitBand>& bands);
  void showFitCaptions();

  void clearPlots();
  void plot(const calibration::MapPoint& p, bool petrol);
  void plotPetrolMap();
  // The points of a map; none, and the fitter told which file and line, when
  // it is damaged.
  std::vector<calibration::MapPoint> mapPoints(calibration::MapPair pair);
  void mapsOpened(const calibration::MapOpening& opening);
  void damagedMap(const calibration::MapFileFault& fault);
  void moveCrossHair(int column, int row);
  void fileProblem();

  RoadPageDeps d_;
  OpeningGuard opening_;
  calibration::MapFiles files_;
  calibration::RoadRun run_;
  calibration::RpmWindow window_;  // stays for later runs
  int bank_ = 1;                   // the bank under calibration
  bool MapRecording = false;
  bool petrolRecorded_ = false;  // this run added petrol points of its own
  bool stepTaken_ = false;       // a step stopped the stream
};

}  // namespace pages
