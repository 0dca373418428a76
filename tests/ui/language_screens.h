#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <fstream>
#include <string>

#include "platform/core/file_locations.h"
#include "support/sim_fixture.h"

// The tool on the virtual clock against the simulated ECU on COM1, in the
// shipped language numbered by the test's parameter, with the calibration
// frames counted; pictures go to build/screenshots.
class LanguageScreens : public SimFixture, public ::testing::WithParamInterface<int> {
 protected:
  LanguageScreens() : SimFixture(ECUTOOL_DATA_DIR) {
    platform::prepareFileLocations(files, ECUTOOL_DATA_DIR);
    std::ofstream(files.systemFilesDir / "status.lng") << GetParam() << "\r\n";
    tool.load();
    openEcuPort(1);
    tool.link.calibrationCycle = [this] {
      tool.calibrationCycle.calcul();
      ++frames;
    };
  }
  // Runs until `n` more calibration frames have passed.
  void waitFrames(int n) {
    const int until = frames + n;
    loop.run([&] { loop.waitWhile([&] { return frames < until; }); });
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
  }
  // Saves `window` as `<name>_<language>.png`.
  void save(QWidget& window, const std::string& name) {
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window.grab().save(shots + "/" + QString::fromStdString(name) + "_" +
                                   QString::number(GetParam()) + ".png"));
  }
  int frames = 0;
};
