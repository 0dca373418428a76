#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "calibration/road_fit.h"
#include "calibration/road_maps_read.h"

using namespace calibration;

namespace {

struct Truth {
  double gain;
  double offsetMs;
};

// A petrol map that is not a straight line in MAP, as a real engine's is.
double petrolMs(double mapMbar) {
  return 0.4 + 0.0075 * mapMbar + 1.5e-6 * (mapMbar - 600) * (mapMbar - 600);
}

// The petrol time the car's trim settles at on gas with the recorded values.
double gasMs(double petrol, const Truth& truth, double gain, double offset) {
  return offset + (petrol - truth.offsetMs) * truth.gain / gain;
}

// A drive from band to band of 50 mbar, `perBand` steady points in each after
// the points that settle: a short overrun cut (3 lines), then the 25 lines
// (2.5 s) the fit leaves out after a cut or a jump. MAP wanders a little
// (within 4 mbar) about the band's centre.
constexpr int kCutLines = 3, kSettlingLines = 25;

std::vector<MapPoint> drive(double from, double to, int perBand,
                            const std::function<double(double)>& timeAt) {
  std::vector<MapPoint> points;
  for (double centre = from + kFitBandMbar / 2; centre < to; centre += kFitBandMbar) {
    for (int i = 0; i < kCutLines; ++i) points.push_back({0, 0});
    for (int i = 0; i < kSettlingLines + perBand; ++i) {
      const double m = centre + 2.0 * (i % 5 - 2);
      points.push_back({m, timeAt(m)});
    }
  }
  return points;
}

RoadEvidence evidence(const Truth& truth, double gain, double offset, double from = 250,
                      double to = 950, int perBand = 20) {
  RoadEvidence e;
  e.petrol.push_back(drive(from, to, perBand, petrolMs));
  e.gas =
      drive(from, to, perBand, [&](double m) { return gasMs(petrolMs(m), truth, gain, offset); });
  e.recordedGain = gain;
  e.recordedOffsetMs = offset;
  return e;
}

}  // namespace

TEST(RoadFit, FindsTheTruthFromEveryStart) {
  struct Case {
    Truth truth;
    double gain, offset;
    int gainSteps, offsetSteps;
  };
  // Starts from which the car's trim stays inside kMaxTrimPct in every band
  // (the trim's limit is tested below).
  const Case cases[] = {
      {{1.30, 0.60}, 1.241, 0.490, 6, -2}, {{1.60, 0.60}, 1.45, 0.40, 15, -4},
      {{0.85, -0.40}, 1.0, 0.0, -15, 8},   {{1.05, 0.20}, 1.0, 0.0, 5, -4},
      {{1.30, 0.60}, 1.30, 0.60, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.truth.gain << "/" << c.truth.offsetMs << " from " << c.gain
                                    << "/" << c.offset);
    const RoadFit fit = fitRoadMaps(evidence(c.truth, c.gain, c.offset));
    ASSERT_EQ(fit.verdict, RoadFitVerdict::Fitted);
    EXPECT_NEAR(fit.gain, c.truth.gain, 1e-9);
    EXPECT_NEAR(fit.offsetMs, c.truth.offsetMs, 1e-9);
    EXPECT_FALSE(fit.limited);
    EXPECT_EQ(fit.gainSteps, c.gainSteps);
    EXPECT_EQ(fit.offsetSteps, c.offsetSteps);
    ASSERT_EQ(fit.bands.size(), 14u);  // 250-300 to 900-950
    EXPECT_EQ(fit.bands.front().fromMbar, 250);
    EXPECT_EQ(fit.bands.back().toMbar, 950);
    for (const RoadFitBand& b : fit.bands) {
      EXPECT_TRUE(b.evidence);
      EXPECT_EQ(b.petrolPoints, 20);
      EXPECT_EQ(b.gasPoints, 20);
      ASSERT_TRUE(b.errorAfterPct);
      EXPECT_NEAR(*b.errorAfterPct, 0, 1e-9);
    }
  }
}

// A car's trim corrects up to 25 %: where more is needed its gas cloud stops
// at the limit and no longer shows the mixture. Bands beyond 20 % are left
// out and counted; the rest give the truth, or there are too few of them.
TEST(RoadFit, BandsWhereTheTrimNearsItsLimitAreLeftOutAndCounted) {
  struct Case {
    Truth truth;
    double gain, offset;
    RoadFitVerdict verdict;
    int beyond;
  };
  const Case cases[] = {
      // Unchecked, the estate fits to 1.577 / 0.551 and the van to 0.90 / -0.67.
      {{1.60, 0.60}, 1.2, 0.3, RoadFitVerdict::Fitted, 10},
      {{0.85, -0.40}, 1.2, -0.5, RoadFitVerdict::NotEnoughEvidence, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.truth.gain << "/" << c.truth.offsetMs);
    RoadEvidence e = evidence(c.truth, c.gain, c.offset);
    for (MapPoint& p : e.gas)
      if (p.y > 0) p.y = std::clamp(p.y, 0.75 * petrolMs(p.x), 1.25 * petrolMs(p.x));
    const RoadFit fit = fitRoadMaps(e);
    EXPECT_EQ(fit.verdict, c.verdict);
    EXPECT_EQ(fit.bandsBeyondTrim, c.beyond);
    for (const RoadFitBand& b : fit.bands) {
      ASSERT_TRUE(b.evidence && b.errorBeforePct);
      EXPECT_EQ(b.beyondTrim, std::abs(*b.errorBeforePct) > kMaxTrimPct);
      EXPECT_EQ(b.errorAfterPct.has_value(),
                !b.beyondTrim && fit.verdict == RoadFitVerdict::Fitted);
    }
    if (fit.verdict != RoadFitVerdict::Fitted) continue;
    EXPECT_NEAR(fit.gain, c.truth.gain, 1e-9);
    EXPECT_NEAR(fit.offsetMs, c.truth.offsetMs, 1e-9);
  }
  EXPECT_EQ(fitRoadMaps(evidence({1.30, 0.60}, 1.2, 0.3)).bandsBeyondTrim, 0);
}

TEST(RoadFit, ErrorsBeforeAreTheGasCloudAgainstThePetrolCloud) {
  // Recorded with too little gain: on gas the trim adds petrol time.
  const RoadFit fit = fitRoadMaps(evidence({1.30, 0.60}, 1.17, 0.60));
  ASSERT_EQ(fit.verdict, RoadFitVerdict::Fitted);
  for (const RoadFitBand& b : fit.bands) {
    ASSERT_TRUE(b.errorBeforePct && b.petrolMs && b.gasMs);
    EXPECT_NEAR(*b.errorBeforePct, (*b.gasMs - *b.petrolMs) / *b.petrolMs * 100, 1e-12);
    EXPECT_GT(*b.errorBeforePct, 5);
  }
}

TEST(RoadFit, OutliersInABandDoNotPullItsCentre) {
  RoadEvidence e = evidence({1.30, 0.60}, 1.2, 0.3);
  // Gear changes and enrichment: a third of each cloud's points far off.
  for (std::size_t i = 0; i < e.gas.size(); i += 3) e.gas[i].y *= 1.3;
  for (std::size_t i = 1; i < e.petrol[0].size(); i += 3) e.petrol[0][i].y *= 0.8;
  const RoadFit fit = fitRoadMaps(e);
  ASSERT_EQ(fit.verdict, RoadFitVerdict::Fitted);
  EXPECT_NEAR(fit.gain, 1.30, 0.02);
  EXPECT_NEAR(fit.offsetMs, 0.60, 0.1);
}

TEST(RoadFit, PointsWhileTheTrimCatchesUpOrTheLoadMovesAreLeftOut) {
  // Idle, then a jump to 850 mbar where the trim still gives the idle
  // correction for the first two seconds.
  std::vector<MapPoint> seq(60, MapPoint{350, 3.0});
  for (int i = 0; i < 20; ++i) seq.push_back({850, 8.0});
  for (int i = 0; i < 100; ++i) seq.push_back({850, 7.0});
  const std::vector<MapPoint> settled = settledPoints(seq);
  auto at = [&](double map) {
    return std::count_if(settled.begin(), settled.end(), [&](auto p) { return p.x == map; });
  };
  EXPECT_EQ(at(350), 60 - kSettlingLines);  // the first lines have nothing before them
  EXPECT_EQ(at(850), 100 + 20 - kSettlingLines);
  for (const MapPoint& p : settled) {
    if (p.x == 850) {
      EXPECT_EQ(p.y, 7.0);
    }
  }

  // A slow climb of 2 mbar a line: no jump, but never steady.
  std::vector<MapPoint> climb;
  for (int i = 0; i < 200; ++i) climb.push_back({400.0 + 2 * i, 4.0 + i / 50.0});
  EXPECT_TRUE(settledPoints(climb).empty());
  // Held at the top, the points count once the 2.5 s before kept within
  // 25 mbar: the climb's last 13 lines are further off.
  for (int i = 0; i < 50; ++i) climb.push_back({800, 8.0});
  EXPECT_EQ(settledPoints(climb).size(), 50u - 13u);

  // An overrun cut gives no mixture.
  std::vector<MapPoint> cut(10, MapPoint{250, 0.0});
  EXPECT_TRUE(settledPoints(cut).empty());
}

TEST(RoadFit, RefusesWithoutEnoughEvidenceAndSaysWhereToDrive) {
  struct Case {
    const char* what;
    double from, to;
    int perBand;
    double moreFrom, moreTo;
  };
  const Case cases[] = {
      {"two bands", 250, 350, 20, 350, 950},
      {"three bands but 150 mbar", 400, 550, 20, 550, 950},
      {"four points a band", 250, 950, 4, 300, 950},
      {"only idle and overrun", 250, 400, 20, 400, 950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RoadFit fit = fitRoadMaps(evidence({1.3, 0.6}, 1.2, 0.3, c.from, c.to, c.perBand));
    EXPECT_EQ(fit.verdict, RoadFitVerdict::NotEnoughEvidence);
    EXPECT_EQ(fit.driveMoreFromMbar, c.moreFrom);
    EXPECT_EQ(fit.driveMoreToMbar, c.moreTo);
    for (const RoadFitBand& b : fit.bands) EXPECT_FALSE(b.errorAfterPct);
  }
  // Five points a band are enough; 200 mbar across three bands and more are enough.
  EXPECT_EQ(fitRoadMaps(evidence({1.3, 0.6}, 1.2, 0.3, 250, 950, 5)).verdict,
            RoadFitVerdict::Fitted);
  EXPECT_EQ(fitRoadMaps(evidence({1.3, 0.6}, 1.2, 0.3, 400, 600, 20)).verdict,
            RoadFitVerdict::Fitted);
  // Nothing recorded at all.
  const RoadFit empty = fitRoadMaps({});
  EXPECT_EQ(empty.verdict, RoadFitVerdict::NotEnoughEvidence);
  EXPECT_EQ(empty.driveMoreFromMbar, 300);
  EXPECT_EQ(empty.driveMoreToMbar, 950);
}

TEST(RoadFit, KeepsTheResultInsideThePagesLimitsAndSaysSo) {
  struct Case {
    Truth truth;
    double gain, offset;
    double expectGain;
    bool offsetAtLimit;
  };
  // Recorded near the limits, so that the car's trim stays inside
  // kMaxTrimPct and every band counts.
  const Case cases[] = {
      {{4.6, 0.6}, 3.95, 0.6, 3.95, false},
      {{0.09, 0.6}, 0.10, 0.6, 0.10, false},
      {{1.3, -6.2}, 1.3, -5.8, 1.3, true},
  };
  for (const Case& c : cases) {
    const RoadFit fit = fitRoadMaps(evidence(c.truth, c.gain, c.offset));
    ASSERT_EQ(fit.verdict, RoadFitVerdict::Fitted);
    EXPECT_TRUE(fit.limited);
    EXPECT_NEAR(fit.gain, c.expectGain, 1e-9);
    EXPECT_LE(std::abs(fit.offsetMs), 6.0);
    if (c.offsetAtLimit) {
      EXPECT_EQ(fit.offsetMs, -6.0);
    }
    for (const RoadFitBand& b : fit.bands) EXPECT_TRUE(b.errorAfterPct);
  }
}

TEST(RoadFit, GasCentresWithoutARisingLineGiveNoFit) {
  RoadEvidence e = evidence({1.3, 0.6}, 1.2, 0.3);
  for (MapPoint& p : e.gas) p.y = 5.0;  // the gain was moved while recording, say
  EXPECT_EQ(fitRoadMaps(e).verdict, RoadFitVerdict::NoLine);
  // Falling where petrol rises, inside the trim from 500 to 700 mbar.
  for (MapPoint& p : e.gas) p.y = 4.9 - (p.x - 475) * 0.002;
  EXPECT_EQ(fitRoadMaps(e).verdict, RoadFitVerdict::NoLine);
  // A gain of 0 from an empty table is no start for a fit.
  e = evidence({1.3, 0.6}, 1.2, 0.3);
  e.recordedGain = 0;
  EXPECT_EQ(fitRoadMaps(e).verdict, RoadFitVerdict::NoLine);
}

namespace {

struct MapFolder {
  MapFolder() { std::filesystem::create_directories(dir); }
  ~MapFolder() { std::filesystem::remove_all(dir); }
  void write(const char* name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // One folder per test and process: ctest runs the tests of this file at
  // the same time, each in a process of its own.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("road_fit_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace

TEST(RoadMapsRead, ReadsThePairsAndRefusesBadOrTornFiles) {
  MapFolder folder;
  // Nothing there: empty maps, no fault.
  auto none = readRoadMaps(folder.dir);
  ASSERT_TRUE(std::holds_alternative<RoadMaps>(none));
  EXPECT_TRUE(std::get<RoadMaps>(none).gas.empty());

  folder.write("petx.txt", "350.5\r\n400\r\n");
  folder.write("pety.txt", "3.1\r\n3.5\r\n");
  folder.write("petex.txt", "300\r\n");
  folder.write("petey.txt", "2.5\r\n");
  folder.write("gasx.txt", "351\r\n");
  folder.write("gasy.txt", "3.2\r\n");
  auto good = readRoadMaps(folder.dir);
  ASSERT_TRUE(std::holds_alternative<RoadMaps>(good));
  const RoadMaps& maps = std::get<RoadMaps>(good);
  ASSERT_EQ(maps.petrol.size(), 2u);
  EXPECT_EQ(maps.petrol[1].x, 400);
  EXPECT_EQ(maps.petrol[1].y, 3.5);
  ASSERT_EQ(maps.previous.size(), 1u);
  ASSERT_EQ(maps.gas.size(), 1u);
  const RoadEvidence e = evidenceOf(maps, 1.2, -0.5);
  EXPECT_EQ(e.petrol.size(), 2u);
  EXPECT_EQ(e.recordedGain, 1.2);

  struct Case {
    const char* file;
    std::string text;
    MapFileFault::Kind kind;
    const char* faultFile;
    int line;
  };
  // A y file longer than its x file, or an x file more than one line longer,
  // cannot come from an interrupted point (x is written first).
  const Case cases[] = {
      {"gasy.txt", "3.2\r\nx\r\n", MapFileFault::Kind::NotANumber, "gasy.txt", 2},
      {"gasy.txt", "3.2e0\r\n", MapFileFault::Kind::NotANumber, "gasy.txt", 1},
      {"gasy.txt", "3.2\r\n3.3\r\n", MapFileFault::Kind::Torn, "gasy.txt", 2},
      {"gasx.txt", "351\r\n352\r\n353\r\n", MapFileFault::Kind::Torn, "gasx.txt", 2},
      {"pety.txt", "", MapFileFault::Kind::Torn, "petx.txt", 1},
      {"pety.txt", "3.1\r\n\r\n", MapFileFault::Kind::NotANumber, "pety.txt", 2},
      {"petx.txt", "350.5,1\r\n400\r\n", MapFileFault::Kind::NotANumber, "petx.txt", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.text);
    folder.write("petx.txt", "350.5\r\n400\r\n");
    folder.write("pety.txt", "3.1\r\n3.5\r\n");
    folder.write("gasx.txt", "351\r\n");
    folder.write("gasy.txt", "3.2\r\n");
    folder.write(c.file, c.text);
    auto read = readRoadMaps(folder.dir);
    ASSERT_TRUE(std::holds_alternative<MapFileFault>(read));
    const MapFileFault& fault = std::get<MapFileFault>(read);
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.file, c.faultFile);
    EXPECT_EQ(fault.line, c.line);
  }
}

// What an interrupted point leaves (its x line without its y line, or a line
// cut short) is no point: the whole points are read and nothing is reported.
TEST(RoadMapsRead, APointAnInterruptionLeftUnfinishedIsLeftOut) {
  MapFolder folder;
  struct Case {
    std::string x;
    std::string y;
    std::vector<double> xs;
    std::vector<double> ys;
  };
  const Case cases[] = {
      {"351\r\n", "", {}, {}},
      {"350.5\r\n400\r\n", "3.1\r\n", {350.5}, {3.1}},
      {"350.5\r\n40", "3.1\r\n", {350.5}, {3.1}},
      {"350.5\r\n400\r\n", "3.1\r\n3.", {350.5}, {3.1}},
      {"350.5\r\n400\r\n", "3.1\r\n3.5\r", {350.5}, {3.1}},
      {"350.5\n400\n", "3.1\n3.5\n", {350.5, 400}, {3.1, 3.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + " / " + c.y);
    folder.write("gasx.txt", c.x);
    folder.write("gasy.txt", c.y);
    const auto read = readRoadMaps(folder.dir);
    ASSERT_TRUE(std::holds_alternative<RoadMaps>(read));
    const std::vector<MapPoint>& gas = std::get<RoadMaps>(read).gas;
    ASSERT_EQ(gas.size(), c.xs.size());
    for (std::size_t i = 0; i < gas.size(); ++i) {
      EXPECT_EQ(gas[i].x, c.xs[i]);
      EXPECT_EQ(gas[i].y, c.ys[i]);
    }
  }
}
