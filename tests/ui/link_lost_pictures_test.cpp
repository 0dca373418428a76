#include <gtest/gtest.h>

#include "language_screens.h"
#include "ui/windows.h"

namespace {

constexpr platform::Nanos kMs = platform::kMillisecond;

// The data page in the Qt window while the cable is out and after it is back,
// in one of the shipped languages: what the fitter sees of a lost link.
class LinkLostPictures : public LanguageScreens {
 protected:
  LinkLostPictures() { f.Command16.setVisible(true); }
  bool valuesGrey() { return f.Text6[0].foreColor() == form::Color::palette(form::palette::kGrey); }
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
  const std::string connected = f.Text1[0].text();
  ASSERT_FALSE(valuesGrey());

  ecu.pullCable(6000 * kMs);
  loop.runForMs(2600);
  const std::string lost = f.Text1[0].text();
  EXPECT_TRUE(lost == tool.lang.message(43) || lost == tool.lang.message(42)) << lost;
  EXPECT_TRUE(valuesGrey());
  save(window, "link_lost");

  loop.runForMs(8000);
  EXPECT_EQ(f.Text1[0].text(), connected);
  EXPECT_FALSE(valuesGrey());
}

INSTANTIATE_TEST_SUITE_P(Languages, LinkLostPictures, ::testing::Values(0, 3));
