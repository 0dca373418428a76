/*
 * Checks what the Qt window shows while the simulated ECU's cable is out and after it is back, on
 * the data page and on the calibration screen, in languages 0 and 3. Each test first reaches a
 * connected state with its value boxes not grey. It then pulls the cable for 6000 ms, looks 2600
 * ms in for the link-lost message in Text1(0) and grey boxes, and saves a picture. Last, it checks
 * that the page recovers.
 */
#include <gtest/gtest.h>

#include "lang/messages.h"
#include "language_screens.h"
#include "ui/windows.h"

namespace {

constexpr platform::Nanos kMs = platform::kMillisecond;

// The data page and the calibration screen in the Qt window while the cable
// is out and after it is back, in one of the shipped languages: what the
// fitter sees of a lost link.
class LinkLostPictures : public LanguageScreens {
 protected:
  LinkLostPictures() {
    f.Command16.setVisible(true);
    f.Command9.setVisible(true);
  }
  // A box counts as grey only when its fore colour is exactly the palette's grey.
  static bool grey(const form::Control& box) {
    return box.foreColor() == form::Color::palette(form::palette::kGrey);
  }
  bool linkLostShown() {
    const std::string status = f.Text1[0].text();
    return status == tool.lang.message(msg::kLinkLostCheck);
  }
  form::Form1& f = tool.forms.form1;
};

}  // namespace

TEST_P(LinkLostPictures, DataPageGreysItsValuesWhileTheCableIsOutAndRecovers) {
  ecusim::EngineSettings car;
  car.seed = 11;
  car.startWarm = true;
  ecu.engine.emplace(car);
  ui::MainWindow window(f);
  window.show();
  click(f.Command16);
  loop.runForMs(2000);
  ASSERT_TRUE(f.Frame12.visible());
  // Kept so that the status after recovery can be compared with it word for word.
  const std::string connected = f.Text1[0].text();
  ASSERT_FALSE(grey(f.Text6[0]));

  ecu.pullCable(6000 * kMs);
  loop.runForMs(2600);
  EXPECT_TRUE(linkLostShown()) << f.Text1[0].text();
  EXPECT_TRUE(grey(f.Text6[0]));
  save(window, "link_lost");

  // 2600 + 8000 = 10600 ms after the pull, 4600 ms past the end of the 6000 ms outage, which
  // leaves time for the link to come back.
  loop.runForMs(8000);
  EXPECT_EQ(f.Text1[0].text(), connected);
  EXPECT_FALSE(grey(f.Text6[0]));
}

TEST_P(LinkLostPictures, CalibrationScreenGreysItsReadingsWhileTheCableIsOut) {
  ecusim::EngineSettings car;
  car.seed = 7;
  ecu.engine.emplace(car);
  ui::MainWindow window(f);
  window.show();
  click(f.Command9);
  ASSERT_TRUE(f.Frame11.visible());
  click(f.Command60);
  waitFrames(20);
  ASSERT_FALSE(grey(f.Text21[0]));

  ecu.pullCable(6000 * kMs);
  loop.runForMs(2600);
  EXPECT_TRUE(linkLostShown()) << f.Text1[0].text();
  for (int box : {0, 1, 6, 7}) EXPECT_TRUE(grey(f.Text21[box])) << "Text21(" << box << ")";
  save(window, "calibration_link_lost");

  // Frames are counted only when a calibration cycle runs. Five new frames therefore mean the link
  // carries data again, and the wait lasts past the outage however long that takes.
  waitFrames(5);
  EXPECT_FALSE(grey(f.Text21[0]));
}

INSTANTIATE_TEST_SUITE_P(Languages, LinkLostPictures, ::testing::Values(0, 3));
