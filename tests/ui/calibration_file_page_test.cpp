/*
 * Drives the calibration file page through the Qt application, giving each test its own temporary
 * folders and the shipped data. The first test opens the page and checks its three name boxes.
 * They take typing, the tool's Combo1 and Combo3 follow the Qt boxes both ways, and a list is
 * filled from the folders under the user files when it opens. The second test picks a language by
 * writing its index to status.lng, then saves a picture of the page in Turkish and in Russian.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

TEST(CalibrationFilePageUi, NameBoxesTakeTypingAndFillTheirListsWhenOpened) {
  ui::ApplicationOptions options;
  options.files = ui_test::tempFiles("files-page");
  options.shippedFiles = ECUTOOL_DATA_DIR;
  // Two top-level folders, Renault and Fiat, give the first box two entries. Renault's one
  // subfolder, Clio, is all that the second list may show.
  fs::create_directories(options.files.userFilesDir / "Renault" / "Clio" / "1.4 16V");
  fs::create_directories(options.files.userFilesDir / "Fiat");
  // A base.clb file, so that the name "base" set later is one that exists in the chosen folders.
  std::ofstream(options.files.userFilesDir / "Renault" / "Clio" / "1.4 16V" / "base.clb") << "0";
  ui::Application app(options);
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  auto& w = app.mainWindow();
  Tool& tool = app.tool();
  // Opens the page through the tool's own button, not through the Qt widget.
  tool.forms.form1.Command7.click();

  auto* level1 = w.findChild<QComboBox*>("Combo1");
  auto* level2 = w.findChild<QComboBox*>("Combo2");
  auto* name = w.findChild<QComboBox*>("Combo3");
  ASSERT_TRUE(level1 && level2 && name);
  EXPECT_TRUE(level1->isVisible());
  EXPECT_TRUE(level1->isEditable());
  EXPECT_EQ(level1->count(), 2);
  level1->lineEdit()->setText("Renault");
  EXPECT_EQ(tool.forms.form1.Combo1.text(), "Renault");
  // Opening the popup is what refills the second list from the folders under the Renault text
  // typed into the first box.
  level2->showPopup();
  EXPECT_EQ(level2->count(), 1);
  EXPECT_EQ(level2->itemText(0), "Clio");
  level2->hidePopup();
  EXPECT_EQ(level1->currentText(), "Renault");  // kept while the other lists refill
  tool.forms.form1.Combo3.setText("base");
  EXPECT_EQ(name->currentText(), "base");
  // With an existing name in all three boxes, Command25 is disabled and Command26 enabled.
  EXPECT_FALSE(w.findChild<QPushButton*>("Command25")->isEnabled());
  EXPECT_TRUE(w.findChild<QPushButton*>("Command26")->isEnabled());
}

TEST(CalibrationFilePageUi, TurkishAndRussianScreenshotsOfThePage) {
  struct Case {
    int index;
    const char* file;
  };
  for (const Case& c : {Case{0, "calibration_file_page_turkish.png"},
                        Case{3, "calibration_file_page_russian.png"}}) {
    ui::ApplicationOptions options;
    options.files = ui_test::tempFiles(c.file);
    options.shippedFiles = ECUTOOL_DATA_DIR;
    ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
    // status.lng holds the language index that the application starts in: 0 and 3 here, named
    // Turkish and Russian by the cases.
    std::ofstream(options.files.systemFilesDir / "status.lng") << c.index << "\r\n";
    fs::create_directories(options.files.userFilesDir / "Renault" / "Clio" / "1.4 16V");
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    Tool& tool = app.tool();
    form::Form1& f = tool.forms.form1;
    // Names set before the page opens, so that the picture shows filled boxes.
    tool.calibrationFiles = {"Renault", "Clio", "1.4 16V", "musteri"};
    f.Command7.click();
    // Puts message 39 into Label7 so that the picture shows that text in the chosen language.
    f.Label7.setText(tool.lang.message(39));
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(app.mainWindow().grab().save(shots + "/" + c.file));
  }
}
