#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include "common/codepage.h"
#include "config/config_codecs.h"
#include "language_screens.h"
#include "ui/windows.h"

namespace {

// The controls that keep their design face but show the language's texts,
// in the window, in Russian (3) and Greek (4): their letters must be the
// language's script, not Turkish letters of the same bytes.
class LanguageLetters : public LanguageScreens {
 protected:
  LanguageLetters() {
    ecusim::EngineSettings car;
    car.seed = 11;
    car.load = 0.4;
    ecu.engine.emplace(car);
    window.show();
  }
  // Whether `text` holds a letter of the selected language's script.
  static bool inScript(const QString& text) {
    const auto [first, last] =
        GetParam() == 3 ? std::pair{0x0400, 0x04FF} : std::pair{0x0370, 0x03FF};
    for (const QChar c : text)
      if (c.unicode() >= first && c.unicode() <= last) return true;
    return false;
  }
  QString shown(const char* name) {
    QWidget* w = window.findChild<QWidget*>(name);
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* r = qobject_cast<QRadioButton*>(w)) return r->text();
    ADD_FAILURE() << name << " is not shown";
    return {};
  }
  void expectScript(const char* name) {
    const QString text = shown(name);
    EXPECT_TRUE(inScript(text)) << name << ": " << text.toStdString();
  }
  form::Form1& f = tool.forms.form1;
  ui::MainWindow window{f};
};

}  // namespace

TEST_P(LanguageLetters, DetectionStatusWhileMeasuringAndAfter) {
  f.Command31.setVisible(true);
  click(f.Command31);
  ASSERT_TRUE(f.Frame32.visible());
  click(f.Command69);
  click(f.Command30);
  expectScript("Label19");
  loop.runForMs(4000);
  EXPECT_TRUE(f.Command30.enabled()) << "the detection has ended";
  expectScript("Label19");
  save(window, "detection_frame");
}

TEST_P(LanguageLetters, SecondBankDeviationAndVerdictOnTheCalibrationScreen) {
  ecu.config[config::OptionBitsC] = 0x10;  // two banks
  f.Command10.setVisible(true);
  click(f.Command10);
  waitFrames(30);
  ASSERT_TRUE(f.Frame30[1].visible());
  click(f.Command63);  // to gas
  waitFrames(25);
  ASSERT_FALSE(f.Text21[10].text().empty()) << "a verdict is shown";
  for (const char* name : {"Label37(9)", "Text21(10)", "SliderCaption(2)", "SliderEnd(4)"})
    expectScript(name);
  save(window, "calibration_two_banks");
}

TEST_P(LanguageLetters, RoadPageMissingMapMessage) {
  f.Command11.setVisible(true);
  click(f.Command11);
  ASSERT_TRUE(f.Frame13.visible());
  dialogs.messages.clear();
  click(f.Command49);  // no earlier map is stored
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const platform::MessageBoxRequest& r = dialogs.messages[0];
  const QString text = QString::fromStdString(lang::toUtf8(r.text, r.charset));
  EXPECT_TRUE(inScript(text)) << text.toStdString();
  // The box as the window's dialogs draw it.
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(lang::toUtf8(r.title, r.charset)),
                  text, QMessageBox::Ok, &window);
  box.show();
  save(box, "road_no_map");
}

INSTANTIATE_TEST_SUITE_P(CyrillicAndGreek, LanguageLetters, ::testing::Values(3, 4));
