/*
 * Builds a two-row panel whose controls write straight into the simulator's state. Each checkbox,
 * the drive radio button and the slider is connected to a lambda that sets one field of the engine
 * settings or the fuel sender, or calls setCablePlugged. Starting states are read from that same
 * state. Captions come from the language state's messages, converted to UTF-8 with the given
 * charset. The lambdas hold the simulator and its settings by reference, so both must outlive the
 * panel.
 */
#include "ui/simulated_car_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "common/codepage.h"
#include "lang/messages.h"

namespace ui {

namespace {

// Creates a checkbox owned by `parent`, with an object name and a starting checked state.
QCheckBox* checkBox(const QString& text, const char* name, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

SimulatedCarPanel::SimulatedCarPanel(ecusim::EcuSimulator& ecu, const LanguageState& lang,
                                     int charset, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SimulatedCarPanel");
  setAutoFillBackground(true);
  QPalette shade = palette();
  shade.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xD8));
  setPalette(shade);
  // Looks up message `entry` in the language state and converts it to UTF-8 using `charset`.
  const auto text = [&](int entry) {
    return QString::fromStdString(lang::toUtf8(lang.message(entry), charset));
  };
  ecusim::EngineSettings& car = ecu.engine->settings;

  auto* title = new QLabel(text(msg::kSimulatedCar), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);

  auto* load = checkBox(text(msg::kSimElectricalLoad), "SimLoad", car.loadSwitch, this);
  connect(load, &QCheckBox::toggled, [&car](bool on) { car.loadSwitch = on; });

  auto* idle = new QRadioButton(text(msg::kSimIdle), this);
  idle->setObjectName("SimIdle");
  auto* drive = new QRadioButton(text(msg::kSimDriveCycle), this);
  drive->setObjectName("SimDrive");
  // The group makes idle and drive exclusive. Only drive's toggled signal writes car.drive, which
  // is enough, because checking idle unchecks drive and emits false.
  auto* cycle = new QButtonGroup(this);
  cycle->addButton(idle);
  cycle->addButton(drive);
  (car.drive ? drive : idle)->setChecked(true);
  connect(drive, &QRadioButton::toggled, [&car](bool on) { car.drive = on; });

  auto* refuses = checkBox(text(msg::kSimRefusesGas), "SimRefusesGas", car.refusesGas, this);
  connect(refuses, &QCheckBox::toggled, [&car](bool on) { car.refusesGas = on; });

  auto* sender = checkBox(text(msg::kSimFuelSender), "SimFuelSender", ecu.fuelSender.fitted, this);
  connect(sender, &QCheckBox::toggled, [&ecu](bool on) { ecu.fuelSender.fitted = on; });
  auto* level = new QSlider(Qt::Horizontal, this);
  level->setObjectName("SimFuelLevel");
  level->setRange(0, 100);
  level->setValue(static_cast<int>(ecu.fuelSender.levelPercent));
  level->setFixedWidth(160);
  auto* shown = new QLabel(this);
  shown->setMinimumWidth(48);
  // Shows the slider's value as a percentage; for example, 40 becomes "40 %".
  const auto showLevel = [shown](int percent) { shown->setText(QString::number(percent) + " %"); };
  showLevel(level->value());
  // Moving the slider stores the new whole percent in the fuel sender and refreshes the readout.
  connect(level, &QSlider::valueChanged, [&ecu, showLevel](int percent) {
    ecu.fuelSender.levelPercent = percent;
    showLevel(percent);
  });
  // The slider is enabled only while the sender box is checked. The next line applies this to the
  // starting state, because the connection fires only on a change.
  connect(sender, &QCheckBox::toggled, level, &QSlider::setEnabled);
  level->setEnabled(sender->isChecked());

  // The cable box always starts checked, whatever the simulator's state; setCablePlugged runs only
  // when the box is toggled.
  auto* cable = checkBox(text(msg::kSimCablePlugged), "SimCable", true, this);
  connect(cable, &QCheckBox::toggled, [&ecu](bool on) { ecu.setCablePlugged(on); });

  // Each row is a horizontal layout ending in a stretch, so its controls pack to the left rather
  // than spreading across the panel's width.
  auto* rows = new QGridLayout(this);
  rows->setContentsMargins(12, 4, 12, 4);
  rows->setVerticalSpacing(2);
  auto* first = new QHBoxLayout;
  first->addWidget(title);
  first->addSpacing(16);
  first->addWidget(idle);
  first->addWidget(drive);
  first->addSpacing(16);
  first->addWidget(load);
  first->addStretch();
  auto* second = new QHBoxLayout;
  second->addWidget(sender);
  second->addWidget(level);
  second->addWidget(shown);
  second->addSpacing(16);
  second->addWidget(cable);
  second->addSpacing(16);
  second->addWidget(refuses);
  second->addStretch();
  rows->addLayout(first, 0, 0);
  rows->addLayout(second, 1, 0);
}

}  // namespace ui
