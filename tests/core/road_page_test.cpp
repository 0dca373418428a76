#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "calibration/data_table.h"
#include "common/numeric.h"
#include "config/config_codecs.h"
#include "ecusim/cars.h"
#include "ecusim/road_cycle.h"
#include "support/calibration_stream.h"

namespace {

namespace fs = std::filesystem;
using form::Color;
namespace palette = form::palette;

struct Dot {
  int x, y;
  Color colour;
  friend bool operator==(const Dot&, const Dot&) = default;
};

// "YOL AYARI" on the simulated car.
class RoadCalibration : public CalibrationStream {
 protected:
  explicit RoadCalibration(ecusim::EngineSettings car = quietCar()) : CalibrationStream(car) {
    f.Command11.setVisible(true);
  }

  void open() {
    loop.run([&] { f.Command11.click(); });
    waitFrames(3);
  }
  // Leaves the page; the stream may already have stopped.
  void leave() {
    click(f.Command66);
    loop.runForMs(1000);
    f.Command11.setVisible(true);
  }
  fs::path mapFile(const char* name) const { return files.systemFilesDir / name; }
  void writeMap(const char* name, const std::string& text) {
    std::ofstream(mapFile(name), std::ios::binary) << text;
  }
  std::vector<double> readMap(const char* name) const {
    std::ifstream in(mapFile(name), std::ios::binary);
    std::vector<double> values;
    for (std::string line; std::getline(in, line);) values.push_back(numeric::val(line));
    return values;
  }
  static std::vector<Dot> dots(const form::Control& picture) {
    std::vector<Dot> all;
    for (const form::DrawOp& op : picture.drawing()) {
      EXPECT_EQ(op.kind, form::DrawOp::Kind::Point);
      EXPECT_EQ(op.width, 3);
      all.push_back({op.x1, op.y1, op.color});
    }
    return all;
  }
  static std::vector<Dot> dotsOf(const form::Control& picture, int colour) {
    std::vector<Dot> all = dots(picture);
    std::erase_if(all, [&](const Dot& d) { return d.colour != Color::palette(colour); });
    return all;
  }
  void setGain(double gain, double offsetMs, double idleMs) {
    ecu.table[data_table::GasGain] = data_table::gainWord(gain);
    ecu.table[data_table::GasOffset] = data_table::signedWord(offsetMs, 2000);
    ecu.table[data_table::IdlePetrolTime] = data_table::idleTimeWord(idleMs);
  }
  // The message entry of a missing map, as the fixture names its messages.
  std::string noMapText() const { return "M352"; }
};

}  // namespace

TEST_F(RoadCalibration, ThePreviousMapLandsOnItsPixelsAndJoinsThePetrolMap) {
  writeMap("petex.txt", "100\r\n1000\r\n");
  writeMap("petey.txt", "0\r\n10\r\n");
  open();
  click(f.Command49);
  const Color red = Color::palette(palette::kLightRed);
  EXPECT_EQ(dots(f.Picture2), (std::vector<Dot>{{0, 404, red}, {450, 204, red}}));
  EXPECT_EQ(dots(f.Picture8), (std::vector<Dot>{{0, 215, red}, {720, -185, red}}));
  EXPECT_EQ(readMap("petx.txt"), (std::vector<double>{100, 1000}));
  EXPECT_EQ(readMap("pety.txt"), (std::vector<double>{0, 10}));
}

TEST_F(RoadCalibration, AMissingEmptyOrDamagedPreviousMapIsReported) {
  struct Case {
    const char* x;  // nullptr: no file
    const char* y;
    std::string said;
  };
  // An x line without its y is a point that was never finished; a y line
  // without its x cannot come from the tool's writes.
  const Case cases[] = {{nullptr, nullptr, noMapText()},
                        {"", "1\r\n", "M421 petey.txt, M268 1, M269."},
                        {"100\r\n", nullptr, noMapText()},
                        {"100\r\n1x0\r\n", "1\r\n2\r\n", "M421 petex.txt, M268 2."}};
  open();
  for (const Case& c : cases) {
    fs::remove(mapFile("petex.txt"));
    fs::remove(mapFile("petey.txt"));
    if (c.x) writeMap("petex.txt", c.x);
    if (c.y) writeMap("petey.txt", c.y);
    dialogs.messages.clear();
    click(f.Command49);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, c.said);
    EXPECT_TRUE(dots(f.Picture2).empty());
    EXPECT_TRUE(readMap("petx.txt").empty()) << "nothing joins the petrol map";
  }
}

TEST_F(RoadCalibration, RecordsOnlyInsideTheSpeedWindowAndByFuel) {
  open();
  click(f.Command35);
  EXPECT_EQ(f.Command35.text(), "M335") << "the language's stop";
  loop.run([&] { f.Combo8.setListIndex(1); });  // 2500 to 3500 rpm: the idle is outside
  waitFrames(5);
  EXPECT_TRUE(dots(f.Picture2).empty());
  EXPECT_EQ(f.Line14.geometry().top, 404 * 15) << "the cross-hair is parked";
  EXPECT_TRUE(readMap("petx.txt").empty());

  loop.run([&] { f.Combo8.setListIndex(0); });
  waitFrames(5);
  const auto petrolX = readMap("petx.txt");
  EXPECT_EQ(petrolX.size(), 5u);
  EXPECT_EQ(readMap("pety.txt").size(), 5u);
  EXPECT_EQ(dotsOf(f.Picture2, palette::kLightRed).size(), 5u);
  EXPECT_EQ(dotsOf(f.Picture8, palette::kLightRed).size(), 5u);

  click(f.Command51);  // to gas
  waitFrames(8);
  EXPECT_EQ(f.Command51.backColor(), Color::palette(palette::kLightGreen));
  EXPECT_TRUE(f.Command51.enabled());
  EXPECT_FALSE(readMap("gasx.txt").empty());
  EXPECT_EQ(readMap("gasx.txt").size(), readMap("gasy.txt").size());
  EXPECT_EQ(dotsOf(f.Picture2, palette::kGreen).size(), readMap("gasx.txt").size());

  leave();
  EXPECT_TRUE(f.Frame2.visible());
  EXPECT_FALSE(f.Frame13.visible());
  EXPECT_FALSE(fs::exists(mapFile("petx.txt")));
  EXPECT_EQ(readMap("petex.txt").size(), petrolX.size() + 0u)
      << "the petrol map is the previous one";
  EXPECT_FALSE(readMap("gasx.txt").empty()) << "the gas map stays";
}

TEST_F(RoadCalibration, GainStepsStayWithinTheSliderRange) {
  struct Case {
    double gain;
    bool up;
    bool taken;
  };
  const Case cases[] = {{3.94, true, true}, {3.95, true, false}, {0.10, false, false}};
  for (const Case& c : cases) {
    setGain(c.gain, 0, 3.0);
    open();
    click(f.Command45[c.up ? 1 : 0]);
    EXPECT_EQ(f.Text24[1].text(), c.taken ? " 1" : "0") << c.gain;
    EXPECT_EQ(f.Command35.enabled(), !c.taken) << c.gain;
    EXPECT_EQ(f.Command66.enabled(), !c.taken) << c.gain;
    EXPECT_EQ(task() == task::kRoadRunning, !c.taken) << c.gain;
    loop.runForMs(3100);
    EXPECT_TRUE(f.Command66.enabled()) << c.gain;
    EXPECT_FALSE(f.Command51.enabled() && c.taken) << "stays off until the page opens again";
    leave();
    EXPECT_NEAR(v.GasGain, c.taken ? c.gain + 0.01 : c.gain, 1e-9) << c.gain;
  }
}

TEST_F(RoadCalibration, AStepRePlotsTheGasPointsWithTheNewValues) {
  open();
  click(f.Command51);  // to gas
  waitFrames(4);
  click(f.Command35);
  waitFrames(6);
  click(f.Command47[0]);  // offset +0.05 ms, gain unchanged
  EXPECT_EQ(f.Text26[1].text(), "-1");
  loop.runForMs(3100);
  const auto ys = readMap("gasy.txt");
  const auto green = dotsOf(f.Picture2, palette::kGreen);
  ASSERT_EQ(green.size(), ys.size());
  ASSERT_FALSE(ys.empty());
  for (std::size_t i = 0; i < ys.size(); ++i)
    EXPECT_EQ(green[i].y, numeric::round(404 - 20 * (ys[i] + 0.05))) << i;
}

TEST_F(RoadCalibration, LeavingTwiceWithoutRecordingKeepsThePreviousMap) {
  writeMap("petex.txt", "400\r\n");
  writeMap("petey.txt", "3.5\r\n");
  for (int run = 0; run < 2; ++run) {
    open();
    leave();
    EXPECT_TRUE(f.Frame2.visible());
    f.Frame2.setVisible(false);
  }
  EXPECT_EQ(readMap("petex.txt"), (std::vector<double>{400}));
  EXPECT_EQ(readMap("petey.txt"), (std::vector<double>{3.5}));
}

TEST_F(RoadCalibration, BankOptionsOnlyOnTwoBankEnginesAndTheChosenBankIsStored) {
  open();
  EXPECT_FALSE(f.Option11[0].visible());
  EXPECT_FALSE(f.Option11[1].visible());
  leave();

  ecu.config[config::OptionBitsC] = 0x10;
  ecu.table[data_table::GasGain2] = data_table::gainWord(1.5);
  open();
  EXPECT_TRUE(f.Option11[1].visible());
  const double gain1 = v.GasGain;
  loop.run([&] { f.Option11[1].setValue(1); });
  EXPECT_FALSE(f.Option11[0].checked());
  click(f.Command45[1]);
  loop.runForMs(3100);
  leave();
  EXPECT_NEAR(v.GasGain2, 1.51, 1e-9);
  EXPECT_DOUBLE_EQ(v.GasGain, gain1);
}

// A crash between the x and the y line, or inside a line, leaves a torn
// petrol map: the run cuts it back to its whole points, so each new point
// pairs with itself.
TEST_F(RoadCalibration, ATornMapPairIsEvenedBeforeNewPointsJoinIt) {
  struct Case {
    const char* x;
    const char* y;
    std::vector<double> keptX, keptY;
  };
  const Case cases[] = {
      {"300\r\n400\r\n500\r\n", "2.5\r\n3\r\n", {300, 400}, {2.5, 3}},
      {"300\r\n40", "2.5\r\n", {300}, {2.5}},
      {"300\r\n400\r\n", "2.5\r\n3.", {300}, {2.5}},
  };
  for (const Case& c : cases) {
    writeMap("petx.txt", c.x);
    writeMap("pety.txt", c.y);
    open();
    click(f.Command35);
    waitFrames(3);
    const auto x = readMap("petx.txt");
    const auto y = readMap("pety.txt");
    ASSERT_EQ(x.size(), c.keptX.size() + 3) << c.x;
    ASSERT_EQ(y.size(), x.size()) << c.x;
    EXPECT_TRUE(std::equal(c.keptX.begin(), c.keptX.end(), x.begin())) << c.x;
    EXPECT_TRUE(std::equal(c.keptY.begin(), c.keptY.end(), y.begin())) << c.x;
    // The new points: idle MAP with an idle petrol time.
    for (std::size_t i = c.keptX.size(); i < x.size(); ++i) {
      EXPECT_GT(x[i], 200) << c.x;
      EXPECT_LT(y[i], 10) << c.x;
    }
    leave();
  }
}

// Files that differ by more than an interrupted point, or hold a line that is
// no number, no longer pair line by line: the page names the file and the
// line, leaves them as they are and adds nothing to them until the maps are
// deleted.
TEST_F(RoadCalibration, ADamagedPetrolMapIsNamedAndLeftAsItIs) {
  struct Case {
    const char* x;
    const char* y;
    std::string said;
  };
  const Case cases[] = {
      {"300\r\n", "2.5\r\n3.1\r\n3", "M421 pety.txt, M268 2, M269."},
      {"300\r\n400\r\n500\r\n", "2.5\r\n", "M421 petx.txt, M268 2, M269."},
      {"300\r\n4o0\r\n", "2.5\r\n3\r\n", "M421 petx.txt, M268 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    writeMap("petx.txt", c.x);
    writeMap("pety.txt", c.y);
    dialogs.messages.clear();
    open();
    ASSERT_EQ(dialogs.messages.size(), 2u);  // the calibration warning, then the map
    EXPECT_EQ(dialogs.messages[1].text, c.said);
    click(f.Command35);
    waitFrames(3);
    EXPECT_EQ(dotsOf(f.Picture2, palette::kLightRed).size(), 3u) << "plotted, not stored";
    std::ifstream x(mapFile("petx.txt"), std::ios::binary),
        y(mapFile("pety.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(x), {}), c.x);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(y), {}), c.y);
    EXPECT_EQ(dialogs.messages.size(), 2u) << "said once";
    click(f.Command52);  // the gas map deleted: the petrol map is named again, once
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, c.said);

    click(f.Command50);  // the maps deleted: recording stores again
    EXPECT_EQ(dialogs.messages.size(), 3u);
    waitFrames(3);
    EXPECT_EQ(readMap("petx.txt").size(), 3u);
    EXPECT_EQ(readMap("pety.txt").size(), 3u);
    leave();
  }
}

TEST_F(RoadCalibration, AMapFileThatCannotBeWrittenIsReportedAndThePageGoesOn) {
  fs::create_directory(mapFile("gasx.txt"));
  open();
  ASSERT_EQ(dialogs.messages.size(), 2u);  // the calibration warning, then the map files
  EXPECT_EQ(dialogs.messages[1].text, "M140");
  click(f.Command35);
  waitFrames(3);
  EXPECT_EQ(dots(f.Picture2).size(), 3u);
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

// A petrol map that cannot be removed is said to be a file problem, and
// nothing is recorded into it as if it were a new map.
TEST_F(RoadCalibration, MapsThatCannotBeDeletedAreReportedAndNotAppendedTo) {
  fs::create_directory(mapFile("petx.txt"));
  std::ofstream(mapFile("petx.txt") / "in the way") << "x";
  open();
  dialogs.messages.clear();
  click(f.Command50);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "M140");
  click(f.Command35);
  waitFrames(3);
  EXPECT_EQ(dots(f.Picture2).size(), 3u) << "plotted, not stored";
  EXPECT_FALSE(fs::exists(mapFile("pety.txt")));
}

namespace {

// The simulated car driving its road cycle, its ECU told a gas gain too low
// for the injectors (1.10 where 1.30 is right) with the right offset.
class RoadDrive : public RoadCalibration {
 protected:
  RoadDrive() : RoadCalibration(car()) {}
  static ecusim::EngineSettings car() {
    ecusim::EngineSettings e = quietCar();
    e.drive = true;
    e.truth = {ecusim::BankTruth{1.30, 0.60}, ecusim::BankTruth{1.30, 0.60}};
    return e;
  }
  void driveOneCycle() { loop.runForMs(static_cast<int>(ecusim::kRoadCycleSeconds * 1000)); }
  // Mean vertical distance in pixels from each green dot of the main plot to
  // the red dots in the columns around it; dots with no red neighbour are left out.
  double gasCloudDistance() const {
    const auto red = dotsOf(f.Picture2, palette::kLightRed);
    const auto green = dotsOf(f.Picture2, palette::kGreen);
    double sum = 0;
    int counted = 0;
    for (const Dot& g : green) {
      double rows = 0;
      int near = 0;
      for (const Dot& r : red)
        if (std::abs(r.x - g.x) <= 2) rows += r.y, ++near;
      if (near == 0) continue;
      sum += std::abs(g.y - rows / near);
      ++counted;
    }
    EXPECT_GT(counted, 50) << "the clouds overlap in MAP";
    return counted ? sum / counted : 0;
  }
};

}  // namespace

TEST_F(RoadDrive, GainAndOffsetStepsMoveTheGasCloudOntoThePetrolCloud) {
  setGain(1.10, 0.60, 3.0);
  open();
  click(f.Command35);
  driveOneCycle();
  click(f.Command51);  // to gas
  driveOneCycle();
  ASSERT_EQ(f.Command51.backColor(), Color::palette(palette::kLightGreen));
  const auto red = dotsOf(f.Picture2, palette::kLightRed);
  const auto [low, high] = std::minmax_element(
      red.begin(), red.end(), [](const Dot& a, const Dot& b) { return a.x < b.x; });
  EXPECT_LE(low->x, (250 - 100) / 2) << "the cycle covers MAP 250 to 900 mbar";
  EXPECT_GE(high->x, (850 - 100) / 2);

  // Too little gas: the car's trim asks for more petrol, the green cloud lies
  // above the red one (smaller rows).
  const double before = gasCloudDistance();
  EXPECT_GT(before, 8);

  for (int step = 0; step < 20; ++step) click(f.Command45[1]);
  loop.runForMs(3100);
  EXPECT_EQ(f.Text24[1].text(), " 20");
  const double afterGain = gasCloudDistance();
  EXPECT_LT(afterGain, before);

  // The gain turned about the idle point; the offset brings the cloud down onto the petrol one.
  for (int step = 0; step < 7; ++step) click(f.Command47[1]);
  loop.runForMs(3100);
  const double afterOffset = gasCloudDistance();
  EXPECT_LT(afterOffset, before / 5) << "before " << before << ", after the gain " << afterGain;

  leave();
  EXPECT_NEAR(v.GasGain, 1.30, 1e-6);
  EXPECT_NEAR(v.GasOffset, 0.60, 0.05);
}

namespace {

// A car that behaves like a car (trim lag and limits, an engine-shaped petrol
// map, enrichment and overrun cut, noise), its ECU told too little gain and
// too much offset, so it runs lean everywhere; the fitter records a cycle on petrol and, once the
// trim has settled on gas, a cycle on gas.
class RoadFitDrive : public RoadDrive {
 protected:
  RoadFitDrive() {
    ecusim::applyCar(ecu.engine->settings, *ecusim::carNamed("estate"));
    ecu.engine->settings.noise = 1;
    ecu.engine->settings.drive = true;
    setGain(1.45, 0.80, 3.0);
  }
  void record() {
    open();
    click(f.Command35);
    driveOneCycle();
    click(f.Command35);
    click(f.Command51);  // to gas
    loop.runForMs(5000);
    click(f.Command35);
    driveOneCycle();
    click(f.Command35);
  }
  // The band cells of one row (0 before, 1 after), left to right.
  std::vector<Color> cells(int row) const {
    std::vector<Color> colours;
    for (const form::DrawOp& op : f.PictureRoadBands.drawing()) {
      EXPECT_EQ(op.kind, form::DrawOp::Kind::Box);
      if ((op.y1 > 5) == (row == 1)) colours.push_back(op.color);
    }
    return colours;
  }
};

const Color kGreenCell = Color::rgb(0x2E, 0xB0, 0x3C);
const Color kGreyCell = Color::rgb(0xB4, 0xB4, 0xB4);

}  // namespace

// The van recorded with 1.20 / -0.50 ms needs more than its trim's 25 % on
// gas: those bands show the trim's limit, not the mixture. They are left out,
// and the fitter is told how many and why before where to drive more, since
// driving more does not bring them back; no fit is offered from the rest.
TEST_F(RoadFitDrive, BandsWhereTheCarsTrimNearsItsLimitAreLeftOutAndSaid) {
  ecusim::applyCar(ecu.engine->settings, *ecusim::carNamed("van"));
  setGain(1.2, -0.5, 3.0);
  record();
  dialogs.messages.clear();
  click(f.CommandRoadFit);
  const std::string note = f.LabelRoadFitNote.text();
  ASSERT_TRUE(note.starts_with("M423 ")) << note;
  EXPECT_NE(note.find(". M424 M265 "), std::string::npos) << note;
  EXPECT_GE(std::stoi(note.substr(5)), 3) << note;
  EXPECT_TRUE(dialogs.messages.empty()) << "no result, no question";
  EXPECT_EQ(f.LabelRoadFit.text(), "");
  EXPECT_EQ(f.Text24[1].text(), "0");
  for (const Color& c : cells(1)) EXPECT_EQ(c, kGreyCell);
}

TEST_F(RoadFitDrive, TheConfirmedFitPutsTheGasCloudOnThePetrolCloud) {
  record();
  const std::uint16_t gainWord = ecu.table[data_table::GasGain];
  const double before = gasCloudDistance();
  dialogs.messages.clear();
  click(f.CommandRoadFit);
  ASSERT_EQ(dialogs.messages.size(), 1u) << f.LabelRoadFitNote.text();
  EXPECT_EQ(dialogs.messages[0].text, "M263");
  EXPECT_EQ(dialogs.messages[0].buttons, platform::MessageButtons::OkCancel);
  const std::string result = f.LabelRoadFit.text();
  ASSERT_TRUE(result.starts_with("M262 ") && result.ends_with(" ms")) << result;
  EXPECT_NEAR(numeric::val(result.substr(5)), 1.60, 0.015) << result;
  EXPECT_EQ(f.LabelRoadFitNote.text(), "M261");

  // Counters as the steps would show them: 1.45 -> 1.60 is 15 gain steps,
  // 0.80 -> 0.60 ms four steps leaner.
  EXPECT_NEAR(numeric::val(f.Text24[1].text()), 15, 1);
  EXPECT_NEAR(numeric::val(f.Text26[1].text()), 4, 1);
  // Every band with evidence was lean before (red) and is right after (green).
  const auto beforeRow = cells(0), afterRow = cells(1);
  ASSERT_EQ(beforeRow.size(), afterRow.size());
  int judged = 0;
  for (std::size_t i = 0; i < afterRow.size(); ++i) {
    if (afterRow[i] == kGreyCell) continue;
    ++judged;
    EXPECT_NE(beforeRow[i], kGreenCell) << i;
    EXPECT_EQ(afterRow[i], kGreenCell) << i;
  }
  EXPECT_GE(judged, 4);
  // The job report keeps the bands that were judged.
  ASSERT_EQ(tool.jobReport.fitBands.size(), static_cast<std::size_t>(judged));
  EXPECT_LT(std::abs(tool.jobReport.fitBands.front().errorAfter), 2.0);

  // The fit stopped the stream and re-plots as a step does; nothing went to the ECU.
  EXPECT_FALSE(f.Command35.enabled());
  loop.runForMs(3100);
  EXPECT_LT(gasCloudDistance(), before / 4);
  EXPECT_EQ(ecu.table[data_table::GasGain], gainWord);
  leave();
  EXPECT_NEAR(v.GasGain, 1.60, 0.015);
  EXPECT_NEAR(v.GasOffset, 0.60, 0.06);
}

TEST_F(RoadFitDrive, AFitNotConfirmedLeavesTheRunAsItWas) {
  record();
  dialogs.messageAnswers.push_back(platform::MessageResult::Cancel);
  click(f.CommandRoadFit);
  EXPECT_EQ(f.Text24[1].text(), "0");
  EXPECT_EQ(f.Text26[1].text(), "0");
  EXPECT_TRUE(tool.jobReport.fitBands.empty());
  EXPECT_TRUE(f.Command35.enabled());
  leave();
  EXPECT_NEAR(v.GasGain, 1.45, 1e-4);
}

TEST_F(RoadCalibration, TheFitRefusesWithoutEvidenceAndNamesADamagedMapFile) {
  open();
  dialogs.messages.clear();
  click(f.CommandRoadFit);
  EXPECT_TRUE(dialogs.messages.empty()) << "no question without a result";
  EXPECT_EQ(f.LabelRoadFitNote.text(), "M265 300 - 950 mbar.");
  EXPECT_EQ(f.LabelRoadFit.text(), "");
  EXPECT_TRUE(f.PictureRoadBands.drawing().empty());

  leave();
  // A line of the petrol map's y file that is no number (a torn pair is
  // evened when the page opens, so it never reaches the fit).
  writeMap("petx.txt", "350\r\n400\r\n");
  writeMap("pety.txt", "3.0\r\n3.1x\r\n");
  open();
  dialogs.messages.clear();
  click(f.CommandRoadFit);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "M267 pety.txt, M268 2.");
  EXPECT_EQ(f.Text24[1].text(), "0");
}
