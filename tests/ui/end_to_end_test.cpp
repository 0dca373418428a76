/*
 * Drives the whole tool through its Qt main window, mostly against the simulated ECU. Each test
 * builds a ui::Application from ApplicationOptions and starts it. It then finds widgets by object
 * name, clicks them, and waits with runEventsUntil for state on app.tool() such as PortFound,
 * linkState.CommMode or live.GraphX. Clicks that start long work are posted with
 * QTimer::singleShot so they run inside the waiting event loop. A language index written to the
 * status file in systemFilesDir before start picks the window's language. Other tests run the
 * built binary with QProcess to check printed output, exit status and the handling of SIGINT.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/codepage.h"
#include "lang/language_files.h"
#include "lang/messages.h"
#include "ui/application.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

using ui_test::Deadline;
using ui_test::fileText;
using ui_test::runEventsUntil;
using ui_test::tempFiles;

// The tool with the simulated ECU behind a pseudo terminal on COM3.
ui::ApplicationOptions simulated(const char* name) {
  ui::ApplicationOptions options;
  options.simulate = true;
  // Each caller passes its own name, so every test gets separate temporary folders from tempFiles
  // while all of them read the shipped data from ECUTOOL_DATA_DIR.
  options.files = tempFiles(name);
  options.shippedFiles = ECUTOOL_DATA_DIR;
  return options;
}

}  // namespace

TEST(EndToEnd, TeshisFindsTheSimulatedEcuOnCom3ThroughAPseudoTerminal) {
  ui::Application app(simulated("e2e"));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;

  auto* teshis = app.mainWindow().findChild<QPushButton*>("Command3");
  auto* status = app.mainWindow().findChild<QLineEdit*>("Text1(0)");
  ASSERT_NE(teshis, nullptr);
  ASSERT_NE(status, nullptr);

  // The 120 s deadline is longer than the 60 s and 30 s waits below taken together.
  Deadline deadline(120'000, "the simulated ECU was not found on COM3 within 120 s");
  // The click is posted rather than made directly, so it is handled inside the event processing of
  // runEventsUntil below.
  QTimer::singleShot(0, teshis, &QPushButton::click);
  runEventsUntil([&] { return app.tool().app.PortFound == 1; }, 60'000);
  // The wait itself only stops at its timeout, so this check is what ends the test when no port
  // was found.
  ASSERT_EQ(app.tool().app.PortFound, 1);
  // The status box must end with the port name " (COM3)" and carry the green text colour #008000
  // in its style sheet.
  EXPECT_TRUE(status->text().endsWith(" (COM3)")) << status->text().toStdString();
  EXPECT_TRUE(status->styleSheet().contains("color: #008000"))
      << status->styleSheet().toStdString();
  auto* dataPage = app.mainWindow().findChild<QPushButton*>("Command16");
  ASSERT_NE(dataPage, nullptr);
  // Once a port is found, Command16 must be shown; openDataPage below clicks this button to reach
  // the data page.
  EXPECT_TRUE(dataPage->isVisible());

  // Let the probe's stream stop, then keep a picture for a reviewer.
  runEventsUntil([&] { return app.tool().linkState.CommMode == 0; }, 30'000);
  EXPECT_EQ(app.tool().linkState.CommMode, 0);
  // Pictures go to a screenshots folder in the build directory; mkpath creates it when missing and
  // also succeeds when it already exists.
  const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
  QDir().mkpath(shots);
  EXPECT_TRUE(app.mainWindow().grab().save(shots + "/main_window.png"));
}

TEST(EndToEnd, LanguagePageOpensFromTheToolsGroupWithTheShippedLanguages) {
  // Whatever the window's language, each language is listed in its own letters.
  for (const auto& [index, file] :
       {std::pair{1, "language_page.png"}, std::pair{0, "language_page_turkish.png"},
        std::pair{3, "language_page_russian.png"}}) {
    // Each pass starts a fresh application with its own temporary folders, so the index written
    // below is the only language choice it reads.
    ui::ApplicationOptions options;
    options.files = tempFiles(file);
    options.shippedFiles = ECUTOOL_DATA_DIR;
    ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
    // The saved choice is the index followed by CR LF. Following the list order checked below, 1
    // gives an English window, 0 a Turkish one and 3 a Russian one, as the screenshot names say.
    std::ofstream(options.files.systemFilesDir / lang::kStatusFile) << index << "\r\n";
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    auto& w = app.mainWindow();
    // Clicking Command4 opens the tools group, where the language page button Command18 must then
    // be visible.
    w.findChild<QPushButton*>("Command4")->click();
    auto* page = w.findChild<QPushButton*>("Command18");
    ASSERT_TRUE(page->isVisible());
    page->click();
    auto* list = w.findChild<QComboBox*>("Combo5");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    // The order and spelling of the list must be the same in every pass, whatever the window's own
    // language is.
    EXPECT_EQ(shown, (QStringList{"Türkçe", "English", "Deutsch", "Русский", "Ελληνικά"}))
        << shown.join(", ").toStdString();
    EXPECT_FALSE(w.findChild<QPushButton*>("Command3")->isVisible());  // the menu is hidden
    w.findChild<QPushButton*>("Command59")->click();
    auto* note = w.findChild<QLabel*>("LabelLanguageNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(w.grab().save(shots + "/" + file));
    // The popup list is its own view, so it is grabbed on its own while open and then closed
    // again.
    list->showPopup();
    EXPECT_TRUE(list->view()->grab().save(shots + "/list_" + file));
    list->hidePopup();
    // Command19 leaves the language page, and the menu button Command3 must be visible again
    // afterwards.
    w.findChild<QPushButton*>("Command19")->click();
    EXPECT_TRUE(w.findChild<QPushButton*>("Command3")->isVisible());
  }
}

TEST(EndToEnd, RussianAndGreekCaptionsAreReadable) {
  struct Case {
    int index;
    const char* file;
    char32_t firstLetter, lastLetter;
  };
  // The ranges are the Unicode Cyrillic block (U+0400 to U+04FF) and the Greek and Coptic block
  // (U+0370 to U+03FF).
  for (const Case& c : {Case{3, "main_window_russian.png", U'\u0400', U'\u04FF'},
                        Case{4, "main_window_greek.png", U'\u0370', U'\u03FF'}}) {
    ui::ApplicationOptions options;
    options.files = tempFiles(c.file);
    options.shippedFiles = ECUTOOL_DATA_DIR;
    // The saved choice, as the language page would have stored it.
    ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
    std::ofstream(options.files.systemFilesDir / "status.lng") << c.index << "\r\n";
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    const QString caption = app.mainWindow().findChild<QPushButton*>("Command1")->text();
    // Each UTF-16 unit of Command1's caption is compared with the range, and one unit inside it is
    // enough. A caption decoded as Turkish letters from the same bytes would have none in range.
    const bool inScript = std::any_of(caption.begin(), caption.end(), [&](QChar ch) {
      return ch.unicode() >= c.firstLetter && ch.unicode() <= c.lastLetter;
    });
    EXPECT_TRUE(inScript) << caption.toStdString();
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(app.mainWindow().grab().save(shots + "/" + c.file));
  }
}

TEST(EndToEnd, HelpAndVersionWorkWithoutADisplay) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With QT_QPA_PLATFORM and DISPLAY removed the child has no display to open, so both options
  // pass only if they are answered without one.
  env.remove("QT_QPA_PLATFORM");
  env.remove("DISPLAY");
  process.setProcessEnvironment(env);
  process.start(ECUTOOL_BINARY, {"--version"});
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(process.readAllStandardOutput().contains(ECUTOOL_VERSION));
  process.start(ECUTOOL_BINARY, {"--help"});
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_TRUE(process.readAllStandardOutput().contains("--simulate"));
}

TEST(EndToEnd, ListPortsPrintsTheMappingWithoutADisplay) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.remove("DISPLAY");
  // The empty middle entry leaves COM2 without a device. Only COM1 (/dev/ttyUSB7) and COM3
  // (/dev/ttyS2) are printed, each as the COM name, two spaces and the path.
  env.insert("ECUTOOL_PORTS", "/dev/ttyUSB7,,/dev/ttyS2");
  process.setProcessEnvironment(env);
  process.start(ECUTOOL_BINARY, {"--list-ports"});
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(),
            "COM1  /dev/ttyUSB7\nCOM3  /dev/ttyS2\n");
}

namespace {

// TEŞHİS finds the ECU, then the data page opens on its live stream.
void openDataPage(ui::Application& app) {
  // Each step waits for the one before it: the port must be found and the probe's stream stopped
  // (CommMode 0) before Command16 is clicked, and a visible Frame12 marks the data page as open.
  // An ASSERT in this void helper only returns from it, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  auto& w = app.mainWindow();
  Tool& tool = app.tool();
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command3"), &QPushButton::click);
  runEventsUntil([&] { return tool.app.PortFound == 1; }, 60'000);
  ASSERT_EQ(tool.app.PortFound, 1);
  runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000);
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command16"), &QPushButton::click);
  runEventsUntil([&] { return tool.forms.form1.Frame12.visible(); }, 60'000);
  ASSERT_TRUE(tool.forms.form1.Frame12.visible());
}

}  // namespace

TEST(EndToEnd, DataPageShowsLiveValuesAndRunningGraphsUnderTheSimulator) {
  ui::Application app(simulated("data"));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  auto& w = app.mainWindow();
  Tool& tool = app.tool();

  // 240 s covers the waits of openDataPage, up to 60 + 30 + 60 = 150 s, plus the 90 s graph wait
  // below.
  Deadline deadline(240'000, "the data page did not come up within 240 s");
  ASSERT_NO_FATAL_FAILURE(openDataPage(app));
  // Value boxes 0, 3, 4 and 10 are double-clicked, and the graph position GraphX must then pass
  // 120 while the stream runs.
  for (int box : {0, 3, 4, 10}) tool.forms.form1.Text6[box].dblClick();
  runEventsUntil([&] { return tool.live.GraphX > 120; }, 90'000);
  EXPECT_GT(tool.live.GraphX, 120);

  auto* rpm = w.findChild<QLineEdit*>("Text6(0)");
  ASSERT_NE(rpm, nullptr);
  EXPECT_TRUE(rpm->isVisible());
  // The trimmed text of box Text6(0) is read as an integer and must lie strictly between 600 and
  // 1000; a text that is not a number reads as 0 and fails.
  const int shown = rpm->text().trimmed().toInt();
  EXPECT_GT(shown, 600);
  EXPECT_LT(shown, 1000);
  EXPECT_FALSE(tool.forms.form1.Picture1.drawing().empty());
  const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
  QDir().mkpath(shots);
  EXPECT_TRUE(w.grab().save(shots + "/diagnostic_page.png"));

  // Command58 is posted like the other long clicks; afterwards the stream must stop (CommMode 0)
  // and Command65 must be visible.
  QTimer::singleShot(0, w.findChild<QPushButton*>("Command58"), &QPushButton::click);
  runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000);
  EXPECT_EQ(tool.linkState.CommMode, 0);
  EXPECT_TRUE(w.findChild<QPushButton*>("Command65")->isVisible());
}

// The simulated car's panel belongs to --simulate only; it speaks the
// fitter's language and stays usable while a prompt holds the main window.
TEST(EndToEnd, TheSimulatedCarPanelShowsOnlyUnderSimulate) {
  {
    // Started without simulate, the window must not contain a SimulatedCarPanel at all, not even a
    // hidden one.
    ui::ApplicationOptions options;
    options.files = tempFiles("no-panel");
    options.shippedFiles = ECUTOOL_DATA_DIR;
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    EXPECT_EQ(app.mainWindow().findChild<QWidget*>("SimulatedCarPanel"), nullptr);
  }
  for (const auto& [index, file] :
       {std::pair{0, "simulated_car_turkish.png"}, std::pair{3, "simulated_car_russian.png"}}) {
    ui::ApplicationOptions options = simulated(file);
    ASSERT_TRUE(fs::create_directories(options.files.systemFilesDir));
    std::ofstream(options.files.systemFilesDir / lang::kStatusFile) << index << "\r\n";
    ui::Application app(options);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    auto* panel = app.mainWindow().findChild<QWidget*>("SimulatedCarPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* cable = panel->findChild<QCheckBox*>("SimCable");
    ASSERT_NE(cable, nullptr);
    const Tool& tool = app.tool();
    // The caption must equal the cable message converted to UTF-8 with the charset of Command1's
    // font, so it follows the chosen language.
    EXPECT_EQ(cable->text().toStdString(), lang::toUtf8(tool.lang.message(msg::kSimCablePlugged),
                                                        tool.forms.form1.Command1.font().charset));
    // processEvents lets the prompt's showing take effect. The main window's central widget is
    // then disabled, while the panel's cable box must stay enabled.
    app.tool().prompt.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.mainWindow().centralWidget()->isEnabled());
    EXPECT_TRUE(cable->isEnabled());
    app.tool().prompt.hide();
    const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(app.mainWindow().grab().save(shots + "/" + file));
  }
}

// The trainer pulls the cable from the panel while the data page streams:
// the status says the link is lost, and plugging it back brings it back.
TEST(EndToEnd, TheCablePulledFromThePanelLosesTheLinkAndPluggedBackRecovers) {
  ui::Application app(simulated("panel-cable"));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  Tool& tool = app.tool();
  Deadline deadline(300'000, "the link was not lost and back within 300 s");
  ASSERT_NO_FATAL_FAILURE(openDataPage(app));
  auto* cable = app.mainWindow().findChild<QCheckBox*>("SimCable");
  ASSERT_NE(cable, nullptr);
  // The connected status text is taken before unplugging and must differ from the link-lost
  // message; otherwise the waits below could pass with no change at all.
  const std::string connected = tool.forms.form1.Text1[0].text();
  const std::string lost = tool.lang.message(msg::kLinkLostCheck);
  ASSERT_NE(connected, lost);

  // The first click unchecks the cable box and the status must turn to the link-lost message
  // within 60 s; the second click must bring back the exact earlier text.
  cable->click();
  EXPECT_FALSE(cable->isChecked());
  EXPECT_TRUE(runEventsUntil([&] { return tool.forms.form1.Text1[0].text() == lost; }, 60'000))
      << tool.forms.form1.Text1[0].text();

  cable->click();
  EXPECT_TRUE(runEventsUntil([&] { return tool.forms.form1.Text1[0].text() == connected; }, 60'000))
      << tool.forms.form1.Text1[0].text();
  // The stream is stopped before the application is destroyed at the end of the test.
  QTimer::singleShot(0, app.mainWindow().findChild<QPushButton*>("Command58"), &QPushButton::click);
  runEventsUntil([&] { return tool.linkState.CommMode == 0; }, 30'000);
}

// --drive: the simulated car leaves idle on its road cycle (acceleration
// begins 10 s after the simulator starts), so the road page has points to plot.
TEST(EndToEnd, WithDriveTheSimulatedCarLeavesIdleOnItsRoadCycle) {
  ui::ApplicationOptions options = simulated("drive");
  // This flag turns on the road cycle; the 240 s deadline covers openDataPage's 150 s and the 90 s
  // wait below.
  options.simulatedCarDrives = true;
  ui::Application app(std::move(options));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  Deadline deadline(240'000, "the simulated car did not leave idle within 240 s");
  ASSERT_NO_FATAL_FAILURE(openDataPage(app));
  auto* rpm = app.mainWindow().findChild<QLineEdit*>("Text6(0)");
  ASSERT_NE(rpm, nullptr);
  // The highest value seen is kept because the shown speed changes from frame to frame; only
  // whether that peak passed 2000 is checked.
  int highest = 0;
  runEventsUntil(
      [&] {
        highest = std::max(highest, rpm->text().trimmed().toInt());
        return highest > 2000;
      },
      90'000);
  EXPECT_GT(highest, 2000);
  QTimer::singleShot(0, app.mainWindow().findChild<QPushButton*>("Command58"), &QPushButton::click);
  runEventsUntil([&] { return app.tool().linkState.CommMode == 0; }, 30'000);
}

// The prompt opens over a disabled main window; its buttons stay usable.
TEST(EndToEnd, ThePromptOverADisabledMainWindowTakesClicks) {
  ui::Application app(simulated("prompt"));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  form::Forms& forms = app.tool().forms;
  // The prompt's Command4 is made visible first. While the prompt shows, form1 and the main
  // window's central widget must be disabled and this button enabled, and hiding the prompt must
  // enable the central widget again.
  forms.form2.Command4.setVisible(true);
  app.tool().prompt.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(forms.form1.enabled());
  auto* close = app.promptWindow().findChild<QWidget*>("Command4");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isEnabled());
  EXPECT_FALSE(app.mainWindow().centralWidget()->isEnabled());
  app.tool().prompt.hide();
  QCoreApplication::processEvents();
  EXPECT_TRUE(app.mainWindow().centralWidget()->isEnabled());
}

// Ctrl-C in the terminal leaves the tool as its exit button does: the program
// ends on its own, with status 0, and the port's lock is released.
TEST(EndToEnd, AnInterruptLeavesTheToolLikeItsExitButton) {
  const platform::FileLocations files = tempFiles("interrupt");
  ASSERT_TRUE(fs::create_directories(files.systemFilesDir));
  // The 0 is written with spaces around it and in binary mode, so the file's bytes differ from
  // "0\r\n". The wait below can therefore only be met once the tool has rewritten the file.
  std::ofstream(files.systemFilesDir / lang::kStatusFile, std::ios::binary) << " 0 \r\n";
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ECUTOOL_SYSTEM_FILES", QString::fromStdString(files.systemFilesDir.string()));
  env.insert("ECUTOOL_USER_FILES", QString::fromStdString(files.userFilesDir.string()));
  env.insert("ECUTOOL_SCRATCH", QString::fromStdString(files.scratchDir.string()));
  process.setProcessEnvironment(env);
  process.start(ECUTOOL_BINARY, {"--simulate"});
  ASSERT_TRUE(process.waitForStarted(60'000));
  // The tool has taken over Ctrl-C once it has loaded: it then writes the
  // language choice back, in its own form.
  const fs::path choice = files.systemFilesDir / lang::kStatusFile;
  ASSERT_TRUE(runEventsUntil([&] { return fileText(choice) == "0\r\n"; }, 60'000));
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  // After SIGINT the process must end on its own within 60 s, with a normal exit and status 0
  // rather than being terminated by the signal.
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

// Value boxes are display only, and their longest texts fit in every
// shipped language.
TEST(EndToEnd, ValueBoxesTakeNoSelectionAndFitTheirLongestText) {
  ui::Application app(simulated("boxes"));
  std::string error;
  ASSERT_TRUE(app.start(error)) << error;
  auto* box = app.mainWindow().findChild<QLineEdit*>("Text6(10)");
  ASSERT_NE(box, nullptr);
  // A long text is set and selectAll is called, yet nothing may end up selected in this
  // display-only box.
  box->setText("TOO LARGE");
  box->selectAll();
  EXPECT_FALSE(box->hasSelectedText());
  // The state words of the correction box (entries 27, 70, 71) in every language.
  const std::pair<const char*, int> languages[] = {{"Turkish", lang::kCharsetTurkish},
                                                   {"English", lang::kCharsetTurkish},
                                                   {"German", lang::kCharsetTurkish},
                                                   {"Russian", lang::kCharsetCyrillic},
                                                   {"Greek", lang::kCharsetGreek}};
  for (const auto& [name, charset] : languages) {
    const auto items =
        lang::readItems(std::filesystem::path(ECUTOOL_DATA_DIR) / (std::string(name) + ".lng"),
                        lang::kLanguageFileItems);
    ASSERT_EQ(items.items.size(), static_cast<std::size_t>(lang::kLanguageFileItems)) << name;
    for (int entry : {27, 70, 71}) {
      // The entry number is offset by kSlotCount to index the language file's items, and each text
      // is converted with that language's charset.
      const std::string text = lang::toUtf8(items.items[lang::kSlotCount + entry], charset);
      box->setText(QString::fromStdString(text));
      // The pixel width of the trimmed text in the box's font must not exceed the box width less 8
      // pixels.
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text().trimmed()), box->width() - 8)
          << name << " " << text;
    }
  }
}
