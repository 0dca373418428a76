/*
 * For languages 0 and 3, builds fresh folders holding two restore points of one SAVE, before and
 * after, and a fitter's calibration file. It then starts the application and opens the restore
 * page. The fitter's file is compared with the after point, and the difference list must show the
 * two changed settings. The test also checks that the B combo names a long point whole in its
 * tooltip and that its open list is wide enough. The window is then saved as a picture.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "config/calibration_file.h"
#include "config/restore_points.h"
#include "ecusim/factory_memory.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

// A new ECU's blocks, and the same with two settings changed.
restore::Blocks factoryBlocks() {
  // Copies the factory table and config words into empty blocks. The result is the state of a new
  // ECU.
  restore::Blocks b;
  const auto table = ecusim::factoryTable();
  const auto config = ecusim::factoryConfig();
  std::copy(table.begin(), table.end(), b.table.begin());
  std::copy(config.begin(), config.end(), b.block.begin());
  return b;
}

}  // namespace

TEST(RestorePageUi, TurkishAndRussianScreenshotsOfThePointsAndADifference) {
  struct Case {
    int index;
    const char* file;
  };
  for (const Case& c : {Case{0, "restore_page_turkish.png"}, Case{3, "restore_page_russian.png"}}) {
    ui::ApplicationOptions options;
    options.files = ui_test::tempFiles(c.file);
    options.shippedFiles = ECUTOOL_DATA_DIR;
    // tempFiles removes the test's base folder first, so create_directories finds nothing there
    // and returns true.
    ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
    // Written before the application starts, so the language is read at start-up.
    std::ofstream(options.files.systemFilesDir / "status.lng") << c.index << "\r\n";

    // Two points of one SAVE and a fitter's file.
    const restore::Blocks before = factoryBlocks();
    restore::Blocks after = before;
    // Exactly two words differ from the factory blocks, which is why two differences are expected
    // later.
    after.block[config::SwitchTempCode] += 6;
    after.table[data_table::GasToPetrolTime] += 2000;
    const fs::path points = options.files.userFilesDir / restore::kFolderName;
    fs::create_directories(points);
    using namespace std::chrono;
    // A fixed moment keeps the point names the same from run to run.
    const restore::Clock::time_point at = sys_days{year{2026} / 12 / 12} + hours{21} + minutes{40};
    const auto keep = [&](const restore::Blocks& blocks, restore::Moment moment,
                          restore::Clock::time_point when) {
      const restore::PointName name{when, 1, 4, 0, moment, restore::Reason::Save, "musteri"};
      ASSERT_TRUE(
          calibration_file::write(points / restore::fileName(name), blocks.table, blocks.block));
    };
    keep(before, restore::Moment::Before, at);
    // The after point is kept 9 seconds after the before point, both from the same SAVE.
    keep(after, restore::Moment::After, at + seconds{9});
    // The fitter's file lies in nested folders of the user files, outside the restore points
    // folder.
    fs::create_directories(options.files.userFilesDir / "Renault" / "Clio" / "1.4 16V");
    ASSERT_TRUE(calibration_file::write(
        options.files.userFilesDir / "Renault" / "Clio" / "1.4 16V" / "musteri.clb", before.table,
        before.block));

    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    Tool& tool = app.tool();
    form::Form1& f = tool.forms.form1;
    tool.restorePage.open();
    // Only the two files in the restore points folder count as points; the fitter's file is not
    // listed here.
    ASSERT_EQ(f.ListRestorePoints.items().size(), 2u);
    f.ComboCompareA.setListIndex(3);  // the fitter's file
    f.ComboCompareB.setListIndex(1);  // after the SAVE
    f.CommandCompare.click();
    EXPECT_EQ(f.ListDifferences.items().size(), 2u);
    auto* list = app.mainWindow().findChild<QListWidget*>("ListDifferences");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2);
    // A point's name longer than its box: the box names it whole when
    // pointed at, and its open list is wide enough for it.
    auto* pointB = app.mainWindow().findChild<QComboBox*>("ComboCompareB");
    ASSERT_NE(pointB, nullptr);
    EXPECT_EQ(pointB->toolTip(), pointB->currentText());
    pointB->showPopup();
    // The open list must be at least as wide as its widest item needs.
    EXPECT_GE(pointB->view()->width(), pointB->view()->sizeHintForColumn(0));
    // Closed again before the main window is grabbed.
    pointB->hidePopup();
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(app.mainWindow().grab().save(shots + "/" + c.file));
  }
}
