#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <functional>

#include "ecusim/ecu_simulator.h"
#include "lang/messages.h"
#include "language_screens.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_serial_port.h"
#include "root/tool.h"
#include "ui/windows.h"
#include "ui_support.h"

namespace {

namespace fs = std::filesystem;

// The service pages with their Qt windows, on the virtual clock against the
// simulated ECU, each saved as a picture for a reviewer.
class ServiceScreens : public ::testing::Test {
 protected:
  ServiceScreens() {
    const auto error = platform::prepareFileLocations(files, ECUTOOL_DATA_DIR);
    EXPECT_TRUE(error.empty()) << error;
    ecu.engine.emplace(ecusim::EngineSettings{});
    port.attach(1, ecu);
    port.setPortNumber(1);
    EXPECT_TRUE(port.open());
    tool.load();
    tool.app.PortFound = 1;
    QDir().mkpath(shots);
  }
  void click(form::Control& c) {
    loop.run([&] { c.click(); });
    QCoreApplication::processEvents();
  }
  bool save(QWidget& w, const char* name) {
    QCoreApplication::processEvents();
    return w.grab().save(shots + "/" + name);
  }
  // Runs `action` once, as soon as `when` holds (checked every 50 ms).
  void once(std::function<bool()> when, std::function<void()> action) {
    loop.scheduleIn(50 * platform::kMillisecond, [this, when, action] {
      if (when())
        action();
      else
        once(when, action);
    });
  }

  platform::sim::SimEventLoop loop;
  platform::sim::SimSerialPort port{loop};
  platform::sim::SimDialogs dialogs;
  platform::FileLocations files = ui_test::tempFiles("service-screens");
  ecusim::EcuSimulator ecu;
  Tool tool{{loop, port, dialogs, files}};
  ui::MainWindow main{tool.forms.form1};
  ui::PromptWindow prompt{tool.forms.form2, &main};
  ui::FaultWindow faults{tool.form5, &main};
  form::Form1& f = tool.forms.form1;
  const QString shots = QString(ECUTOOL_BUILD_DIR) + "/screenshots";
};

}  // namespace

TEST_F(ServiceScreens, ElementTestInjectionTimesAndFaults) {
  main.show();
  click(f.Command3);
  click(f.Command17);
  f.Option9[3].setValue(1);
  EXPECT_TRUE(save(main, "element_test_page.png"));
  click(f.Command46);

  click(f.Command55);
  loop.runForMs(1500);
  click(f.Command64[0]);
  loop.runForMs(1000);
  EXPECT_EQ(f.Command64[0].text(), tool.lang.message(msg::kOnGas));
  EXPECT_TRUE(save(main, "injection_times_page.png"));
  click(f.Command64[0]);
  loop.runForMs(1000);
  click(f.Command56);
  loop.runForMs(500);

  ecu.table[7] = 0x0005;
  ecu.table[9] = 0x0100;
  click(f.Command71);
  loop.runForMs(300);
  EXPECT_EQ(tool.form5.List1.items().size(), 3u);
  EXPECT_TRUE(save(faults, "fault_window.png"));
}

namespace {

// The program update on the prompt window in one of the shipped languages:
// what is happening, how far, the time left and what not to do; then a
// failure that says what state the ECU may be in.
class UpdatePictures : public LanguageScreens {
 protected:
  UpdatePictures() { tool.app.PortFound = 1; }
  form::Form1& f = tool.forms.form1;
  const form::Form2& p = tool.forms.form2;
};

}  // namespace

TEST_P(UpdatePictures, UpdateInProgressAndItsFailure) {
  ui::MainWindow main(f);
  ui::PromptWindow prompt(tool.forms.form2, &main);
  main.show();
  ecu.faults.corruptStoredProgramByte = 100;
  dialogs.fileAnswers.push_back(
      (files.systemFilesDir / "TIP4" / "SIMULATOR-TEST-IMAGE-4cyl.vk3m").string());
  const std::string loading = tool.lang.message(msg::kUpdateLoading);
  bool saved = false;
  std::function<void()> watch = [&] {
    if (p.Label1.text().starts_with(loading) && p.ProgressBar1.value() >= 20) {
      save(prompt, "update_in_progress");
      saved = true;
    } else {
      loop.scheduleIn(50 * platform::kMillisecond, watch);
    }
  };
  loop.scheduleIn(0, watch);
  click(f.Command20);
  EXPECT_TRUE(saved);
  EXPECT_EQ(p.Label1.text(), tool.lang.message(msg::kDataDiffers));
  EXPECT_EQ(p.Label2[0].text(), tool.lang.message(msg::kEcuMayLackProgram));
  save(prompt, "update_failure");
}

INSTANTIATE_TEST_SUITE_P(TurkishAndRussian, UpdatePictures, ::testing::Values(0, 3));
